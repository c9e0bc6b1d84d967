#pragma once

#include "AnalogPrototypes.h"

namespace quirn
{

/** The analog 12 dB/oct cookbook shelf in frequency normalised to the shelf frequency:
    a low shelf has gain 10^(gainDb/20) below and 1 above, a high shelf the reverse. */
AnalogBiquad twelveDbShelfPrototype (bool isLowShelf, double gainDb, double q) noexcept;

/** The analog first-order shelf: gain 10^(gainDb/20) below and 1 above for a low shelf,
    the reverse for a high shelf. */
AnalogFirstOrder sixDbShelfPrototype (bool isLowShelf, double gainDb) noexcept;

/** The analog tilt: -gainDb/2 at DC, +gainDb/2 at high frequencies. */
AnalogFirstOrder tiltPrototype (double gainDb) noexcept;

/** The analog bell of peak gain 10^(gainDb/20) at the band frequency. */
AnalogBiquad bellPrototype (double gainDb, double q) noexcept;

} // namespace quirn

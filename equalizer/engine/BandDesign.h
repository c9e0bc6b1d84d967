#pragma once

#include "CoefficientSet.h"

namespace quirn
{

/** The cascade of one band: the steep bell for a bell slope above 12 dB/oct, the blended
    matched/cookbook shelf for a 12 dB/oct shelf, otherwise designFilter. */
CoefficientSet designBand (int type, float frequency, float gainDb, float q, int slopeIndex, int bellSlopeIndex,
                           double sampleRate) noexcept;

/** The cascade of one band type at one slope (bells at 12 dB/oct, 12 dB/oct shelves unblended);
    unity for a type outside 0..7 or an unusable sample rate. */
CoefficientSet designFilter (int type, double frequency, double gainDb, double q, int slopeIndex,
                             double sampleRate) noexcept;

} // namespace quirn

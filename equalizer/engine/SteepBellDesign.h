#pragma once

#include "CoefficientSet.h"

namespace quirn
{

/** A bell of 24 to 72 dB/oct: a Butterworth low-shelf prototype taken to a band by the
    low-pass-to-band-pass and bilinear transforms, prewarped at the frequency. A 12 dB/oct
    slope or a gain below 1e-4 dB gives the one-section matched bell. */
CoefficientSet designSteepBell (double frequency, double gainDb, double q, int bellSlopeIndex,
                                double sampleRate) noexcept;

} // namespace quirn

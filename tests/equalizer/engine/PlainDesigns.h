#pragma once

#include "equalizer/engine/CoefficientSet.h"

namespace quirn::test
{

/** designBand evaluated the plain way, step by step as the formulas read: powers by std::pow,
    the matched bell's matching point through its inverse sine, the bandwidth of a steep bell
    through asinh and powers of two, library complex arithmetic, the shelf comparison over every
    grid point. The engine's shortcuts must agree with it up to rounding. */
CoefficientSet plainDesignBand (int type, float frequency, float gainDb, float q, int slopeIndex, int bellSlopeIndex,
                                double sampleRate);

/** The 12 dB/oct shelf comparison over every grid point, magnitudes by cascadeMagnitude. */
double plainMatchError (const CoefficientSet& design, bool isLowShelf, double fc, double gainDb, double q, double fs);

} // namespace quirn::test

/*
 * Builds the analog prototypes for band gains. The 12 dB shelf and the bell come from the lane
 * formulas, and the first-order shelf and the tilt are built here.
 */
#include "BandPrototypes.h"

#include "ShelfFormulaLanes.h"
#include "PowerOfTen.h"

namespace quirn
{

AnalogBiquad twelveDbShelfPrototype (bool isLowShelf, double gainDb, double q) noexcept
{
    const auto p = shelfPrototypeLanes<ScalarLane> (isLowShelf ? 1.0 : 0.0, shelfGainLanes<ScalarLane> (gainDb), q);
    return { p.num2, p.num1, p.num0, p.den1, p.den0 };
}

AnalogFirstOrder sixDbShelfPrototype (bool isLowShelf, double gainDb) noexcept
{
    // rootG is 10^(gainDb/40), so g is the linear gain 10^(gainDb/20).
    const auto rootG = powerOfTen (gainDb / 40.0);
    const auto g = rootG * rootG;

    // H(0) = rootG / (1/rootG) = g and H(infinity) = 1. At +12 dB, rootG is about 2, giving a DC
    // gain of about 4.
    if (isLowShelf)
        return { 1.0, rootG, 1.0 / rootG };

    return { g, rootG, rootG };
}

AnalogFirstOrder tiltPrototype (double gainDb) noexcept
{
    // H(s) = (a s + 1)/(s + a) gives 1/a at DC and a at high frequencies, which is -gainDb/2 and
    // +gainDb/2 in dB.
    const auto a = powerOfTen (gainDb / 40.0);
    return { a, 1.0, a };
}

AnalogBiquad bellPrototype (double gainDb, double q) noexcept
{
    const auto p = bellPrototypeLanes<ScalarLane> (gainDb, q);
    return { p.num2, p.num1, p.num0, p.den1, p.den0 };
}

} // namespace quirn

#include "ShelfDesign.h"

#include "ButterworthAngles.h"
#include "FilterSettings.h"
#include "NormalisedSection.h"
#include "PowerOfTen.h"
#include "ShelfFormulaLanes.h"

#include <algorithm>
#include <cmath>

namespace quirn
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double butterworthQ = 0.70710678;
} // namespace

void addButterworthShelf (CoefficientSet& set, bool isLowShelf, double frequency, double gainDb, double q,
                          int order, double sampleRate) noexcept
{
    const auto n = std::clamp (order, 1, 16);
    const auto linearGain = powerOfTen (gainDb / 20.0);

    // The low-frequency gain H is G for a low shelf and 1/G for a high one; the radii
    // H^(-1/(2N)) and H^(1/(2N)) are powers of ten of the gain in dB and each other's inverse.
    const auto lowGainDb = isLowShelf ? gainDb : -gainDb;
    const auto poleRadius = powerOfTen (-lowGainDb / (40.0 * n));
    const auto zeroRadius = 1.0 / poleRadius;
    const auto warp = 1.0 / std::tan (pi * frequency / sampleRate);
    const auto warpSquared = warp * warp;
    const auto firstAdded = set.count;

    for (int i = 1; i <= n / 2; ++i)
    {
        const auto damping = 2.0 * butterworthSine (n, 2 * i - 1) * (i == 1 ? std::sqrt (butterworthQ / q) : 1.0);
        const auto zeroSquared = zeroRadius * zeroRadius;
        const auto poleSquared = poleRadius * poleRadius;

        addSection (set, normalisedSection (warpSquared + damping * zeroRadius * warp + zeroSquared,
                                            2.0 * (zeroSquared - warpSquared),
                                            warpSquared - damping * zeroRadius * warp + zeroSquared,
                                            warpSquared + damping * poleRadius * warp + poleSquared,
                                            2.0 * (poleSquared - warpSquared),
                                            warpSquared - damping * poleRadius * warp + poleSquared));
    }

    if (n % 2 == 1)
    {
        addSection (set, normalisedSection (warp + zeroRadius, zeroRadius - warp, 0.0,
                                            warp + poleRadius, poleRadius - warp, 0.0));
    }

    // A high shelf is the low shelf of gain 1/G lifted by G: 1 below, G above.
    if (! isLowShelf && set.count > firstAdded)
    {
        auto& first = set.sections[firstAdded];
        first.b0 *= linearGain;
        first.b1 *= linearGain;
        first.b2 *= linearGain;
    }
}

void addRbjShelf (CoefficientSet& set, double sampleRate, double frequency, double gainDb, int type,
                  double q) noexcept
{
    resetCoefficientSet (set);
    const auto s = cookbookShelfLanes<ScalarLane> (type == FilterType::lowShelf ? 1.0 : 0.0,
                                                   clampFrequency (frequency, sampleRate),
                                                   shelfGainLanes<ScalarLane> (gainDb), clampQ (q), sampleRate);
    addSection (set, { s.b0, s.b1, s.b2, s.a1, s.a2 });
}

} // namespace quirn

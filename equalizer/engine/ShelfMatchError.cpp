#include "ShelfMatchError.h"

#include "ShelfMatchGrid.h"
#include "BandPrototypes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quirn
{
namespace
{
constexpr double pi = 3.14159265358979323846;

/** Running range of the analog and the digital magnitude over the grid. The analog range is
    kept in squares: the square root is monotonic, so taking it once at the end gives exactly
    the range of the magnitudes. */
struct MagnitudeRanges
{
    double analogMinSquared = 1e18;   // (1e9)^2, exact
    double analogMaxSquared = 0.0;
    double digitalMin = 1e9;
    double digitalMax = 0.0;
};
} // namespace

double shelfMatchError (const CoefficientSet& design, bool isLowShelf, double frequency, double gainDb, double q,
                        double sampleRate) noexcept
{
    const auto prototype = twelveDbShelfPrototype (isLowShelf, gainDb, q);
    MagnitudeRanges ranges;

    const auto visit = [&] (double f, const auto& pointAt)
    {
        const auto analog = analogMagnitudeSquared (prototype, f / frequency);
        ranges.analogMinSquared = std::min (ranges.analogMinSquared, analog);
        ranges.analogMaxSquared = std::max (ranges.analogMaxSquared, analog);

        if (f >= 20.0)
        {
            const auto digital = cascadeMagnitudeAt (design, pointAt());
            ranges.digitalMin = std::min (ranges.digitalMin, digital);
            ranges.digitalMax = std::max (ranges.digitalMax, digital);
        }
    };

    if (const auto* grid = ShelfMatchGrid::find (sampleRate))
    {
        for (int k = 0; k < grid->size; ++k)
            visit (grid->frequency[k], [&] { return grid->point[k]; });
    }
    else if (sampleRate < std::numeric_limits<double>::infinity())
    {
        for (auto f = 5.0; f <= 0.45 * sampleRate; f *= 1.05)
            visit (f, [&] { return unitCirclePoint (2.0 * pi * f / sampleRate); });
    }

    const auto analogMin = std::sqrt (ranges.analogMinSquared);
    const auto analogMax = std::sqrt (ranges.analogMaxSquared);

    return std::max ({ 0.0,
                       (analogMin - ranges.digitalMin) / std::max (analogMin, 1e-12),
                       (ranges.digitalMax - analogMax) / std::max (analogMax, 1e-12) });
}

} // namespace quirn

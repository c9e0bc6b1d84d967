#include "ShelfMatchError.h"

#include "BandPrototypes.h"
#include "ShelfMatchGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quirn
{
namespace
{
constexpr double pi = 3.14159265358979323846;

/** Running range of squared magnitudes. The square root is monotonic, so taking it once at the
    end gives exactly the range of the magnitudes. */
struct SquaredRange
{
    double min = 1e18;   // (1e9)^2, exact
    double max = 0.0;

    void add (double value) noexcept
    {
        min = std::min (min, value);
        max = std::max (max, value);
    }
};

/** Product of the squared section magnitudes; for one section exactly its squared magnitude. */
double squaredMagnitudeAt (const CoefficientSet& set, const UnitCirclePoint& point) noexcept
{
    return productOverSections (set, point, biquadMagnitudeSquared);
}

double matchError (const SquaredRange& analog, const SquaredRange& digital) noexcept
{
    const auto analogMin = std::sqrt (analog.min);
    const auto analogMax = std::sqrt (analog.max);

    return std::max ({ 0.0,
                       (analogMin - std::sqrt (digital.min)) / std::max (analogMin, 1e-12),
                       (std::sqrt (digital.max) - analogMax) / std::max (analogMax, 1e-12) });
}

/** A ratio of two quadratics in t, (n0 + n1 t + n2 t^2) / (d0 + d1 t + d2 t^2), is monotonic
    between the real roots of (n2 d1 - n1 d2) t^2 + 2 (n2 d0 - n0 d2) t + (n1 d0 - n0 d1), the
    numerator of its derivative. Returns both roots; without real ones (or a double one) the
    first is the vertex, where a pair hidden by rounding would lie. Not-a-number or infinite
    where there is none. */
struct TurningPoints
{
    double t[2];
};

TurningPoints turningPoints (double n0, double n1, double n2, double d0, double d1, double d2) noexcept
{
    const auto c2 = n2 * d1 - n1 * d2;
    const auto c1 = 2.0 * (n2 * d0 - n0 * d2);
    const auto c0 = n1 * d0 - n0 * d1;
    const auto root = std::sqrt (std::max (c1 * c1 - 4.0 * c2 * c0, 0.0));
    const auto q = -0.5 * (c1 + std::copysign (root, c1));
    return { { q / c2, c0 / q } };
}

/** Adds the values at the ends of [begin, end) and around every turning point on the axis, where
    alone a function monotonic between those points can take its extremes on the grid: the two
    points that bracket it, one more on each side for the rounding of its position, and one more
    above because the buckets locate it only to within one point. A turning point off the axis
    (by more than a rounding margin) leaves the extremes at the ends. */
template <typename ValueAt>
void addExtremeCandidates (SquaredRange& range, const double* axis, const AxisBuckets& buckets, int begin, int end,
                           const TurningPoints& turns, const ValueAt& valueAt) noexcept
{
    if (begin >= end)
        return;

    range.add (valueAt (begin));
    range.add (valueAt (end - 1));

    const auto lowest = axis[begin] * (1.0 - 1e-6);
    const auto highest = axis[end - 1] * (1.0 + 1e-6);

    for (const auto t : turns.t)
    {
        if (! (t >= lowest && t <= highest))
            continue;

        const auto above = buckets.firstAboveOrOneLess (t);
        for (int k = std::max (above - 2, begin); k < std::min (above + 3, end); ++k)
            range.add (valueAt (k));
    }
}

/** One section on a prepared grid: both magnitudes are ratios of quadratics (in f^2 and in
    sin^2(w/2)), so a few points give the same extremes as the whole grid. */
double gridMatchError (const BiquadSection& s, const AnalogBiquad& p, double frequency,
                       const ShelfMatchGrid& grid) noexcept
{
    SquaredRange analog, digital;

    const auto analogTurns = turningPoints (p.num0 * p.num0, p.num1 * p.num1 - 2.0 * p.num0 * p.num2, p.num2 * p.num2,
                                            p.den0 * p.den0, p.den1 * p.den1 - 2.0 * p.den0, 1.0);
    TurningPoints analogFrequencies;
    for (int i = 0; i < 2; ++i)
        analogFrequencies.t[i] = frequency * std::sqrt (std::max (analogTurns.t[i], 0.0));

    addExtremeCandidates (analog, grid.frequency, grid.frequencyBuckets, 0, grid.size, analogFrequencies,
                          [&] (int k) { return analogMagnitudeSquared (p, grid.frequency[k] / frequency); });

    // |b0 + b1 z^-1 + b2 z^-2|^2 = (b0 + b1 + b2)^2 (1 - phi) + (b0 - b1 + b2)^2 phi - 16 b0 b2 phi (1 - phi).
    const auto n0 = (s.b0 + s.b1 + s.b2) * (s.b0 + s.b1 + s.b2);
    const auto n2 = 16.0 * s.b0 * s.b2;
    const auto n1 = (s.b0 - s.b1 + s.b2) * (s.b0 - s.b1 + s.b2) - n0 - n2;
    const auto d0 = (1.0 + s.a1 + s.a2) * (1.0 + s.a1 + s.a2);
    const auto d2 = 16.0 * s.a2;
    const auto d1 = (1.0 - s.a1 + s.a2) * (1.0 - s.a1 + s.a2) - d0 - d2;

    const auto digitalTurns = turningPoints (n0, n1, n2, d0, d1, d2);
    addExtremeCandidates (digital, grid.phi, grid.phiBuckets, grid.firstAudible, grid.size, digitalTurns,
                          [&] (int k) {
                              const auto& z = grid.point[k];
                              return biquadMagnitudeSquared (s.b0, s.b1, s.b2, s.a1, s.a2, z.delay1, z.delay2);
                          });

    return matchError (analog, digital);
}
} // namespace

double prototypeMatchError (const CoefficientSet& design, const AnalogBiquad& prototype, double frequency,
                            double sampleRate) noexcept
{
    const auto* grid = ShelfMatchGrid::find (sampleRate);

    if (grid != nullptr && design.count == 1)
        return gridMatchError (design.sections[0], prototype, frequency, *grid);

    SquaredRange analog, digital;
    const auto visit = [&] (double f, const auto& pointAt)
    {
        analog.add (analogMagnitudeSquared (prototype, f / frequency));

        if (f >= 20.0)
            digital.add (squaredMagnitudeAt (design, pointAt()));
    };

    if (grid != nullptr)
    {
        for (int k = 0; k < grid->size; ++k)
            visit (grid->frequency[k], [&] { return grid->point[k]; });
    }
    else if (sampleRate < std::numeric_limits<double>::infinity())
    {
        for (auto f = 5.0; f <= 0.45 * sampleRate; f *= 1.05)
            visit (f, [&] { return unitCirclePoint (2.0 * pi * f / sampleRate); });
    }

    return matchError (analog, digital);
}

double sectionMatchError (const BiquadSection& design, const AnalogBiquad& prototype, double frequency,
                          double sampleRate) noexcept
{
    if (const auto* grid = ShelfMatchGrid::find (sampleRate))
        return gridMatchError (design, prototype, frequency, *grid);

    CoefficientSet set;
    addSection (set, design);
    return prototypeMatchError (set, prototype, frequency, sampleRate);
}

double shelfMatchError (const CoefficientSet& design, bool isLowShelf, double frequency, double gainDb, double q,
                        double sampleRate) noexcept
{
    return prototypeMatchError (design, twelveDbShelfPrototype (isLowShelf, gainDb, q), frequency, sampleRate);
}

} // namespace quirn

/*
 * Measures how far a digital shelf design's magnitude range strays outside its analog prototype's
 * range, as a fraction. A one-section design with a cached grid for its rate takes the fast path:
 * it evaluates only the few grid points where either magnitude can peak. Otherwise every grid
 * point is visited, or, with no grid, a 5 % log sweep is walked directly. Analog values are
 * collected from 5 Hz, digital ones only from 20 Hz. Both collections feed PowerRangeLanes and
 * matchErrorLanes, so every path gives the same bits as the lane versions.
 */
#include "ShelfMatchError.h"

#include "BandPrototypes.h"
#include "ShelfMatchGrid.h"

#include "ShelfMatchLanes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quirn
{
namespace
{
/** Product of the squared section magnitudes; for one section exactly its squared magnitude. */
double squaredMagnitudeAt (const CoefficientSet& set, const UnitCirclePoint& point) noexcept
{
    return productOverSections (set, point, biquadMagnitudeSquared);
}

PrototypeLanes<double> lanesOf (const AnalogBiquad& p) noexcept { return { p.num2, p.num1, p.num0, p.den1, p.den0 }; }

/** One section on a prepared grid: both magnitudes are ratios of quadratics (in f^2 and in
    sin^2(w/2)), so a few points give the same extremes as the whole grid. */
double gridMatchError (const BiquadSection& s, const AnalogBiquad& p, double frequency,
                       const ShelfMatchGrid& grid) noexcept
{
    const auto prototype = lanesOf (p);
    const SectionLanes<double> section { s.b0, s.b1, s.b2, s.a1, s.a2 };
    // Turning points of the analog magnitude are in Hz and those of the section in sin^2(w/2), so
    // each is searched on its own axis of the grid.
    const auto analogTurns = analogTurnLanes<ScalarLane> (prototype, frequency);
    const auto digitalTurns = digitalTurnLanes<ScalarLane> (section);

    PowerRangeLanes<ScalarLane> analog, digital;
    int points[gridCandidateCount];
    const int analogCount = extremeCandidates (grid.frequency, grid.frequencyBuckets, 0, grid.size, analogTurns.first,
                                               analogTurns.second, points);
    for (int i = 0; i < analogCount; ++i)
        analog.add (analogGridPower (prototype, grid.frequency[points[i]], frequency));

    // The digital search starts at firstAudible, so the 20 Hz limit of the walking path holds here
    // too.
    const int digitalCount = extremeCandidates (grid.phi, grid.phiBuckets, grid.firstAudible, grid.size,
                                                digitalTurns.first, digitalTurns.second, points);
    for (int i = 0; i < digitalCount; ++i)
    {
        const auto& z = grid.point[points[i]];
        digital.add (digitalGridPower (section, z.delay1.real(), z.delay1.imag(), z.delay2.real(), z.delay2.imag()));
    }

    return matchErrorLanes (analog, digital);
}
} // namespace

int extremeCandidates (const double* axis, const AxisBuckets& buckets, int begin, int end, double turn0, double turn1,
                       int* points) noexcept
{
    if (begin >= end)
        return 0;

    // Every list is full, without a branch on the data: points beyond the axis are its ends,
    // and a turning point off the axis gives its first point five times.
    const auto lowest = axis[begin] * (1.0 - 1e-6);
    const auto highest = axis[end - 1] * (1.0 + 1e-6);
    points[0] = begin;
    points[1] = end - 1;
    const double turns[] { turn0, turn1 };
    for (int i = 0; i < 2; ++i)
    {
        const auto t = turns[i];
        const auto on = t >= lowest && t <= highest;
        // For example, if the buckets return index 40, the five points are 38 to 42, clamped to
        // the axis.
        const auto from = on ? buckets.firstAboveOrOneLess (t) - 2 : begin;
        for (int k = 0; k < 5; ++k)
            points[2 + 5 * i + k] = on ? std::clamp (from + k, begin, end - 1) : begin;
    }
    return gridCandidateCount;
}

double prototypeMatchError (const CoefficientSet& design, const AnalogBiquad& prototype, double frequency,
                            double sampleRate) noexcept
{
    const auto* grid = ShelfMatchGrid::find (sampleRate);

    // The turning-point shortcut rests on a single biquad's magnitude being a ratio of quadratics,
    // so a cascade of sections takes the full walk.
    if (grid != nullptr && design.count == 1)
        return gridMatchError (design.sections[0], prototype, frequency, *grid);

    PowerRangeLanes<ScalarLane> analog, digital;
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
            visit (f, [&] { return unitCirclePoint (2.0 * lanePi * f / sampleRate); });
    }

    return matchErrorLanes (analog, digital);
}

double sectionMatchError (const BiquadSection& design, const AnalogBiquad& prototype, double frequency,
                          double sampleRate) noexcept
{
    if (const auto* grid = ShelfMatchGrid::find (sampleRate))
        return gridMatchError (design, prototype, frequency, *grid);

    // Wrapping the section in a set reuses the grid-less walk.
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

#pragma once

// A batch of 12 dB/oct shelves designed one vector of lanes at a time, lanes 0..count-1
// rounded up to whole vectors, with the formulas of the single shelf design. Included after
// the instruction set is chosen, in the same way as the formulas: everything here has internal
// linkage.

#include "equalizer/engine/ShelfFormulaLanes.h"
#include "equalizer/engine/ShelfMatchLanes.h"

#include <algorithm>
#include <cstring>

namespace quirn
{
namespace
{
// The grid points extremeCandidates gives a vector of shelves, one shelf per lane: for each
// lane the ends of axis[begin, end) (not empty) and, around each of its two turning points on
// the axis, five points clamped to it (begin five times for a point off the axis). The indices
// are worked out once, so that each point's values are plain loads.
template <typename Lane>
struct GridCandidateLanes
{
    using V = typename Lane::Value;
    static constexpr int width = int (sizeof (V) / sizeof (double));
    static constexpr int count = 12;

    template <typename Buckets>
    GridCandidateLanes (const double* axis, const Buckets& buckets, int begin, int end, V turn0, V turn1)
    {
        // The ends are the same in every lane, and read from lane 0 alone.
        index[0][0] = begin;
        index[1][0] = end - 1;

        const double lowest = axis[begin] * (1.0 - 1e-6);
        const double highest = axis[end - 1] * (1.0 + 1e-6);
        const V turns[] { turn0, turn1 };
        for (int i = 0; i < 2; ++i)
        {
            // The first of the five points in each lane before clamping; five below begin for a
            // turning point off the axis, so that all five clamp to begin.
            int from[width];
            for (int lane = 0; lane < width; ++lane)
            {
                const double turn = turns[i][lane];
                const bool on = turn >= lowest && turn <= highest;
                from[lane] = on ? buckets.firstAboveOrOneLess (turn) - 2 : begin - 5;
            }
            clampFivePoints (from, begin, end - 1, index + 2 + 5 * i);
        }
    }

    // axis[i] at the index i of point k in each lane; an end of the axis is the same point in
    // every lane.
    V pick (const double* axis, int k) const
    {
        return k < 2 ? Lane::all (axis[index[k][0]]) : Lane::gather (axis, index[k]);
    }

    int index[count][width];

private:
    // points[j] = from + j clamped to [lowest, highest] in each lane: across the lanes at once
    // where there are eight of them, which pays for gathering their starts into one vector;
    // lane by lane where there are fewer (measured slower across them).
    static void clampFivePoints (const int* from, int lowest, int highest, int (*points)[width])
    {
        if constexpr (width >= 8)
        {
            // A typedef: GCC drops a vector size given to a dependent alias declaration.
            typedef int Indices __attribute__ ((vector_size (width * sizeof (int))));
            Indices first;
            std::memcpy (&first, from, sizeof first);
            const Indices low = Indices {} + lowest, high = Indices {} + highest;
            for (int j = 0; j < 5; ++j)
            {
                const Indices raised = first + j < low ? low : first + j;
                const Indices clamped = raised > high ? high : raised;
                std::memcpy (points[j], &clamped, sizeof clamped);
            }
        }
        else
        {
            for (int j = 0; j < 5; ++j)
                for (int lane = 0; lane < width; ++lane)
                    points[j][lane] = std::min (std::max (from[lane] + j, lowest), highest);
        }
    }
};

// The delays z^-1 and z^-2 of grid points, as real and imaginary parts.
template <typename Value>
struct DelayLanes
{
    Value delay1Real, delay1Imag, delay2Real, delay2Imag;
};

// Those of grid point k in each lane.
template <typename Lane, typename Grid>
inline DelayLanes<typename Lane::Value> pickDelayLanes (const Grid& grid, const GridCandidateLanes<Lane>& points, int k)
{
    // A point holds its four parts side by side: delay1 then delay2, each real then imaginary.
    static_assert (sizeof (grid.point[0]) == 4 * sizeof (double));
    const auto* rows = reinterpret_cast<const double*> (grid.point);
    if (k < 2)
    {
        const double* row = rows + 4 * points.index[k][0];
        return { Lane::all (row[0]), Lane::all (row[1]), Lane::all (row[2]), Lane::all (row[3]) };
    }
    const auto r = Lane::gatherRows (rows, points.index[k]);
    return { r.first, r.second, r.third, r.fourth };
}

template <typename Value, int capacity>
inline SectionLanes<Value> loadSectionLanes (const double (&parts)[5][capacity], int first)
{
    return { loadLanes<Value> (parts[0] + first), loadLanes<Value> (parts[1] + first), loadLanes<Value> (parts[2] + first),
             loadLanes<Value> (parts[3] + first), loadLanes<Value> (parts[4] + first) };
}

template <typename Value, int capacity>
inline void storeSectionLanes (double (&parts)[5][capacity], int first, const SectionLanes<Value>& s)
{
    storeLanes (parts[0] + first, s.b0);
    storeLanes (parts[1] + first, s.b1);
    storeLanes (parts[2] + first, s.b2);
    storeLanes (parts[3] + first, s.a1);
    storeLanes (parts[4] + first, s.a2);
}

template <typename Value, typename Shelves>
inline PrototypeLanes<Value> loadPrototypeLanes (const Shelves& shelves, int first)
{
    return { loadLanes<Value> (shelves.num2 + first), loadLanes<Value> (shelves.num1 + first),
             loadLanes<Value> (shelves.num0 + first), loadLanes<Value> (shelves.den1 + first),
             loadLanes<Value> (shelves.den0 + first) };
}

// Where vectors of width lanes from lane first on stop, short of count: a last vector that
// would be half full or less is left to narrower ones.
constexpr int wholeVectorsEnd (int first, int count, int width)
{
    const int rest = (count - first) % width;
    return rest == 0 || rest > width / 2 ? count : count - rest;
}

// The parts of the shelves from lane first to count that need no grid: prototype, matched and
// cookbook section, the fade by frequency, and the turning points of both magnitudes. Lanes in
// vectors of Lane, then a short rest in vectors of the Narrower ones (widest first), since a
// vector costs about the same however many of its lanes are used. Out of line, so that the
// narrower vectors' code stays out of the wide loop's function.
template <typename Lane, typename... Narrower, typename Shelves>
__attribute__ ((noinline)) void designShelfGroups (Shelves& shelves, int first, int count, double sampleRate)
{
    using V = typename Lane::Value;
    constexpr int width = int (sizeof (V) / sizeof (double));
    const int end = sizeof...(Narrower) == 0 ? count : wholeVectorsEnd (first, count, width);

    for (; first < end; first += width)
    {
        const V lowShelf = loadLanes<V> (shelves.lowShelf + first);
        const V frequency = loadLanes<V> (shelves.frequency + first);
        const V gainDb = loadLanes<V> (shelves.gainDb + first);
        const V q = loadLanes<V> (shelves.q + first);

        const auto gain = shelfGainLanes<Lane> (gainDb);
        const auto prototype = shelfPrototypeLanes<Lane> (lowShelf, gain, q);
        storeLanes (shelves.num2 + first, prototype.num2);
        storeLanes (shelves.num1 + first, prototype.num1);
        storeLanes (shelves.num0 + first, prototype.num0);
        storeLanes (shelves.den1 + first, prototype.den1);
        storeLanes (shelves.den0 + first, prototype.den0);

        const auto matched = matchedShelfLanes<Lane> (prototype, frequency, sampleRate);
        storeSectionLanes (shelves.matched, first, matched);
        storeSectionLanes (shelves.cookbook, first, cookbookShelfLanes<Lane> (lowShelf, frequency, gain, q, sampleRate));
        storeLanes (shelves.nearNyquist + first, nearNyquistLanes<Lane> (frequency, sampleRate));

        const auto analogTurns = analogTurnLanes<Lane> (prototype, frequency);
        const auto digitalTurns = digitalTurnLanes<Lane> (matched);
        storeLanes (shelves.analogTurn[0] + first, analogTurns.first);
        storeLanes (shelves.analogTurn[1] + first, analogTurns.second);
        storeLanes (shelves.digitalTurn[0] + first, digitalTurns.first);
        storeLanes (shelves.digitalTurn[1] + first, digitalTurns.second);
    }

    if constexpr (sizeof...(Narrower) > 0)
        designShelfGroups<Narrower...> (shelves, end, count, sampleRate);
}

// The match errors at the shelves' candidate points of grid (without a grid, those given in
// matchError), the blend and the designed sections, for lanes first to count in vectors as
// designShelfGroups takes them (and out of line in the same way). A lane that needs no
// comparison is compared all the same, and its error dropped.
template <typename Lane, typename... Narrower, typename Shelves, typename Grid>
__attribute__ ((noinline)) void finishShelfGroups (Shelves& shelves, int first, int count, const Grid* grid)
{
    using V = typename Lane::Value;
    constexpr int width = int (sizeof (V) / sizeof (double));
    static_assert (GridCandidateLanes<Lane>::count == Shelves::candidates);
    const int end = sizeof...(Narrower) == 0 ? count : wholeVectorsEnd (first, count, width);

    for (; first < end; first += width)
    {
        const auto matched = loadSectionLanes<V> (shelves.matched, first);
        V error = loadLanes<V> (shelves.matchError + first);

        if (grid != nullptr)
        {
            const auto prototype = loadPrototypeLanes<V> (shelves, first);
            const V frequency = loadLanes<V> (shelves.frequency + first);
            PowerRangeLanes<Lane> analog, digital;

            if (grid->size > 0)
            {
                const GridCandidateLanes<Lane> points (grid->frequency, grid->frequencyBuckets, 0, grid->size,
                                                       loadLanes<V> (shelves.analogTurn[0] + first),
                                                       loadLanes<V> (shelves.analogTurn[1] + first));
                for (int k = 0; k < Shelves::candidates; ++k)
                    analog.add (analogGridPower (prototype, points.pick (grid->frequency, k), frequency));
            }

            if (grid->firstAudible < grid->size)
            {
                const GridCandidateLanes<Lane> points (grid->phi, grid->phiBuckets, grid->firstAudible, grid->size,
                                                       loadLanes<V> (shelves.digitalTurn[0] + first),
                                                       loadLanes<V> (shelves.digitalTurn[1] + first));
                for (int k = 0; k < Shelves::candidates; ++k)
                {
                    const auto z = pickDelayLanes (*grid, points, k);
                    digital.add (digitalGridPower (matched, z.delay1Real, z.delay1Imag, z.delay2Real, z.delay2Imag));
                }
            }
            error = matchErrorLanes (analog, digital);
        }

        // Near Nyquist the cookbook shelf stands alone, whatever the match.
        const V nearNyquist = loadLanes<V> (shelves.nearNyquist + first);
        error = Lane::select (nearNyquist < 1.0, error, Lane::all (0.0));
        const V blend = shelfBlendLanes<Lane> (error, nearNyquist);
        storeSectionLanes (shelves.designed, first,
                           blendSectionLanes<Lane> (matched, loadSectionLanes<V> (shelves.cookbook, first), blend));
    }

    if constexpr (sizeof...(Narrower) > 0)
        finishShelfGroups<Narrower...> (shelves, end, count, grid);
}
} // namespace
} // namespace quirn

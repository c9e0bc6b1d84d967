#pragma once

// A batch of 12 dB/oct shelves designed one vector of lanes at a time, lanes 0..count-1
// rounded up to whole vectors, with the formulas of the single shelf design. Included after
// the instruction set is chosen, in the same way as the formulas: everything here has internal
// linkage.

#include "equalizer/engine/ShelfFormulaLanes.h"
#include "equalizer/engine/ShelfMatchLanes.h"

namespace quirn
{
namespace
{
template <typename Value>
inline Value gatherLanes (const double* from, const int* index)
{
    Value v;
    for (int i = 0; i < int (sizeof (Value) / sizeof (double)); ++i)
        v[i] = from[index[i]];
    return v;
}

// The delays z^-1 and z^-2 of grid points, as real and imaginary parts.
template <typename Value>
struct DelayLanes
{
    Value delay1Real, delay1Imag, delay2Real, delay2Imag;
};

template <typename Value, typename Grid>
inline DelayLanes<Value> gatherDelayLanes (const Grid& grid, const int* index)
{
    DelayLanes<Value> d;
    for (int i = 0; i < int (sizeof (Value) / sizeof (double)); ++i)
    {
        const auto& z = grid.point[index[i]];
        d.delay1Real[i] = z.delay1.real();
        d.delay1Imag[i] = z.delay1.imag();
        d.delay2Real[i] = z.delay2.real();
        d.delay2Imag[i] = z.delay2.imag();
    }
    return d;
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

// The parts of the shelves that need no grid: prototype, matched and cookbook section, the
// fade by frequency, and the turning points of both magnitudes.
template <typename Lane, typename Shelves>
inline void designShelfGroups (Shelves& shelves, int count, double sampleRate)
{
    using V = typename Lane::Value;
    constexpr int width = int (sizeof (V) / sizeof (double));

    for (int first = 0; first < count; first += width)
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
}

// The match errors at the shelves' candidate points of grid (without a grid, those given in
// matchError), the blend and the designed sections.
template <typename Lane, typename Shelves, typename Grid>
inline void finishShelfGroups (Shelves& shelves, int count, const Grid* grid)
{
    using V = typename Lane::Value;
    constexpr int width = int (sizeof (V) / sizeof (double));

    for (int first = 0; first < count; first += width)
    {
        const auto matched = loadSectionLanes<V> (shelves.matched, first);
        V error = loadLanes<V> (shelves.matchError + first);

        if (grid != nullptr)
        {
            const auto prototype = loadPrototypeLanes<V> (shelves, first);
            const V frequency = loadLanes<V> (shelves.frequency + first);
            PowerRangeLanes<Lane> analog, digital;

            for (int k = 0; grid->size > 0 && k < Shelves::candidates; ++k)
                analog.add (analogGridPower (prototype, gatherLanes<V> (grid->frequency, shelves.analogPoint[k] + first),
                                             frequency));

            for (int k = 0; grid->firstAudible < grid->size && k < Shelves::candidates; ++k)
            {
                const auto z = gatherDelayLanes<V> (*grid, shelves.digitalPoint[k] + first);
                digital.add (digitalGridPower (matched, z.delay1Real, z.delay1Imag, z.delay2Real, z.delay2Imag));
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
}
} // namespace
} // namespace quirn

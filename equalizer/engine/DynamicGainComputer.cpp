/*
 * Maps "ratio" choice indices to ratios and compressor slopes, and computes a band's gain offset
 * on a single lane. It also fills DynamicGainLanes and sends the vector computation to the active
 * kernel path. The baseline vectors hold two floats each.
 */
#include "equalizer/engine/DynamicGainComputer.h"

#include "equalizer/engine/ChainKernels.h"
#include "equalizer/engine/DynamicGainFormula.h"

#include <algorithm>
#include <array>

namespace quirn
{

namespace
{
// Two lanes of floats and of masks, of doubles and of their bits: one register each of the
// baseline instruction set.
using TwoFloats = float __attribute__ ((vector_size (8)));
using TwoInts = std::int32_t __attribute__ ((vector_size (8)));
using TwoDoubles = double __attribute__ ((vector_size (16)));
using TwoWords = std::uint64_t __attribute__ ((vector_size (16)));

constexpr std::array<float, 7> ratios { 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 6.0f, 8.0f };

// 1 - 1/max(ratio, 1) of each ratio, the gain computer's slope above the knee.
constexpr auto slopes = []
{
    // Worked out at compile time. For example, ratio 4 gives 1 - 1/4 = 0.75, and 1.5 gives about
    // 0.333.
    std::array<float, ratios.size()> s {};
    for (size_t i = 0; i < ratios.size(); ++i)
        s[i] = 1.0f - 1.0f / std::max (ratios[i], 1.0f);
    return s;
}();

// Out-of-range indices take the nearest end of the table: -2 gives 1.5 and 9 gives 8.
int tableIndex (int ratioIndex) { return std::clamp (ratioIndex, 0, int (ratios.size()) - 1); }

float slopeOf (int ratioIndex) { return slopes[size_t (tableIndex (ratioIndex))]; }
} // namespace

float dynamicRatio (int ratioIndex) { return ratios[size_t (tableIndex (ratioIndex))]; }

float dynamicGainOffset (float envelope, float thresholdDb, int ratioIndex, int mode, float rangeDb)
{
    // This is the same template the vector paths use, instantiated for one lane with a bool mask,
    // so a lone offset matches the vector result bit for bit.
    return gainOffsetLanes<float, double, std::uint64_t> (envelope, thresholdDb, slopeOf (ratioIndex), rangeDb,
                                                     mode == dynamicBelow);
}

void DynamicGainLanes::set (int lane, float envelopeLevel, float threshold, int ratioIndex, int mode, float range)
{
    envelope[lane] = envelopeLevel;
    thresholdDb[lane] = threshold;
    slope[lane] = slopeOf (ratioIndex);
    rangeDb[lane] = range;
    // All bits set (-1) for Below, so that the vector path's test below != 0 yields a full lane
    // mask.
    below[lane] = mode == dynamicBelow ? -1 : 0;
}

void computeDynamicGainLanesSse2 (DynamicGainLanes& lanes, int count)
{
    // Steps two lanes at a time. An odd count also computes the next lane, which holds zeros when
    // unused.
    computeGainLanes<TwoFloats, TwoInts, TwoDoubles, TwoWords> (lanes, count);
}

void computeDynamicGainOffsets (DynamicGainLanes& lanes, int count)
{
    switch (activeKernelPath())
    {
        case KernelPath::avx512: computeDynamicGainLanesAvx512 (lanes, count); break;
        case KernelPath::avx2: computeDynamicGainLanesAvx2 (lanes, count); break;
        case KernelPath::sse2: computeDynamicGainLanesSse2 (lanes, count); break;
    }
}

} // namespace quirn

#pragma once

#include <cstdint>

namespace quirn
{

// The gain computers of up to sixteen bands side by side: each band's settings, as
// dynamicGainOffset takes them, and its offset. Lanes past the bands in use hold zeros.
struct DynamicGainLanes
{
    static constexpr int capacity = 16;

    alignas (64) float envelope[capacity] {};
    alignas (64) float thresholdDb[capacity] {};
    alignas (64) float slope[capacity] {};          // 1 - 1/ratio
    alignas (64) float rangeDb[capacity] {};
    alignas (64) std::int32_t below[capacity] {};   // all bits set for mode Below, zero for Above
    alignas (64) float offsetDb[capacity] {};

    // Sets lane's settings.
    void set (int lane, float envelopeLevel, float threshold, int ratioIndex, int mode, float range);
};

// offsetDb of the first count lanes (rounded up to whole vectors) from their settings, with
// the operations of dynamicGainOffset in its order and nothing fused, so every path and every
// lane gives its bits.
void computeDynamicGainLanesSse2 (DynamicGainLanes& lanes, int count);
void computeDynamicGainLanesAvx2 (DynamicGainLanes& lanes, int count);
void computeDynamicGainLanesAvx512 (DynamicGainLanes& lanes, int count);

} // namespace quirn

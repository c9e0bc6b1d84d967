#pragma once

#include <cstdint>

namespace quirn
{

// Sixteen band detectors as SIMD lanes: per lane (band, channel) the band's Svf, per band
// its peak follower. A lane without a channel holds zeros, sees silence and stays at rest,
// so its level is exactly 0.
struct DetectorLanes
{
    static constexpr int bands = 16;
    static constexpr int lanes = 2 * bands;

    alignas (64) float a1[lanes], a2[lanes], a3[lanes], m0[lanes], m1[lanes], m2[lanes];
    alignas (64) float state1[lanes], state2[lanes];
    // All bits set where the lane carries a channel.
    alignas (64) std::int32_t used[lanes];
    alignas (64) float envelope[bands], attack[bands], release[bands];
    // All bits set for a band that reads its right channel alone, so that lane comes first.
    alignas (64) std::int32_t rightFirst[bands];
};

// Steps every lane's Svf over numFrames frames of inputs (frame j's lanes at
// inputs[j x lanes]) and each band's follower on the louder of its two lanes, with the
// operations of stepSvf and followPeak in their order, so every path gives the same bits.
// Only the first groups of four bands run.
void runDetectorLanesSse2 (DetectorLanes& lanes, const float* inputs, int numFrames, int groups);
void runDetectorLanesAvx2 (DetectorLanes& lanes, const float* inputs, int numFrames, int groups);
void runDetectorLanesAvx512 (DetectorLanes& lanes, const float* inputs, int numFrames, int groups);

} // namespace quirn

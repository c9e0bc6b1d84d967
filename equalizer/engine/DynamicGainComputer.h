#pragma once

#include "equalizer/engine/DynamicGainLanes.h"

#include <algorithm>

namespace quirn
{

// Dynamic mode ("dmode"): the band acts while its level is above or below the threshold.
enum DynamicMode : int
{
    dynamicAbove = 0,
    dynamicBelow = 1
};

// Ratio of a "ratio" choice index (clamped to the table): 1.5, 2, 2.5, 3, 4, 6, 8.
float dynamicRatio (int ratioIndex);

// Gain offset in dB for a detector envelope (linear): the level's distance past the
// threshold, scaled by 1 - 1/ratio with a 6 dB soft knee, bounded by range. A positive
// range lifts the band by up to range dB, a negative one lowers it by up to |range| dB.
// The level's logarithm is the project's own, within one ulp of the exact value.
float dynamicGainOffset (float envelope, float thresholdDb, int ratioIndex, int mode, float rangeDb);

// offsetDb of each of the first count lanes := dynamicGainOffset of its settings, to the bit,
// in vectors of the chain kernels' instruction set.
void computeDynamicGainOffsets (DynamicGainLanes& lanes, int count);

// The bound of a band's total gain in dB, 30 x max(scale, 1), where gainScale is the
// "gainScale" value in percent.
inline float totalGainLimit (float gainScale) { return 30.0f * std::max (gainScale / 100.0f, 1.0f); }

// The offset left after the band's total gain is held within +-limit dB.
inline float limitDynamicOffsetTo (float staticGainDb, float offsetDb, float limit)
{
    return std::clamp (staticGainDb + offsetDb, -limit, limit) - staticGainDb;
}

// The offset left after the band's total gain is held within +-totalGainLimit (gainScale).
inline float limitDynamicOffset (float staticGainDb, float offsetDb, float gainScale)
{
    return limitDynamicOffsetTo (staticGainDb, offsetDb, totalGainLimit (gainScale));
}

} // namespace quirn

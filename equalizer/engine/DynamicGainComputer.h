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

// The offset left after the band's total gain is held within +-30 dB x max(scale, 1),
// where gainScale is the "gainScale" value in percent.
inline float limitDynamicOffset (float staticGainDb, float offsetDb, float gainScale)
{
    const float limit = 30.0f * std::max (gainScale / 100.0f, 1.0f);
    return std::clamp (staticGainDb + offsetDb, -limit, limit) - staticGainDb;
}

} // namespace quirn

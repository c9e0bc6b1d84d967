#include "equalizer/engine/DynamicGainComputer.h"

#include <algorithm>
#include <cmath>

namespace quirn
{

float dynamicRatio (int ratioIndex)
{
    static constexpr float ratios[] { 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 6.0f, 8.0f };
    return ratios[std::clamp (ratioIndex, 0, 6)];
}

float dynamicGainOffset (float envelope, float thresholdDb, int ratioIndex, int mode, float rangeDb)
{
    const float level = std::max (20.0f * std::log10 (std::max (envelope, 1.0e-6f)), -120.0f);
    const float over = mode == dynamicBelow ? thresholdDb - level : level - thresholdDb;
    const float slope = 1.0f - 1.0f / std::max (dynamicRatio (ratioIndex), 1.0f);

    float amount = 0.0f;
    if (over >= 3.0f)
        amount = slope * over;
    else if (over > -3.0f)
        amount = slope * (over + 3.0f) * (over + 3.0f) / 12.0f;

    return rangeDb >= 0.0f ? std::min (amount, rangeDb) : std::max (-amount, rangeDb);
}

float limitDynamicOffset (float staticGainDb, float offsetDb, float gainScale)
{
    const float limit = 30.0f * std::max (gainScale / 100.0f, 1.0f);
    return std::clamp (staticGainDb + offsetDb, -limit, limit) - staticGainDb;
}

} // namespace quirn

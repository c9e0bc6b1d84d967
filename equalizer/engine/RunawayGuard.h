#pragma once

#include <cmath>

namespace quirn
{

// A band output at or beyond this magnitude has run away.
constexpr float runawayLevel = 10000.0f;

// Whether any sample is NaN or at least runawayLevel in magnitude.
inline bool isRunaway (const float* samples, int count)
{
    bool runaway = false;
    for (int j = 0; j < count; ++j)
        runaway |= ! (std::abs (samples[j]) < runawayLevel);
    return runaway;
}

} // namespace quirn

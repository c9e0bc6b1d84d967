#pragma once

#include <cmath>
#include <emmintrin.h>

namespace quirn
{

// A band output at or beyond this magnitude has run away.
constexpr float runawayLevel = 10000.0f;

// Whether any sample is NaN or at least runawayLevel in magnitude; four at a time, since
// every piece of every band is checked.
inline bool isRunaway (const float* samples, int count)
{
    const __m128 magnitude = _mm_set1_ps (-0.0f), level = _mm_set1_ps (runawayLevel);
    __m128 runaway = _mm_setzero_ps();
    int j = 0;
    for (; j + 4 <= count; j += 4)
        runaway = _mm_or_ps (runaway, _mm_cmpnlt_ps (_mm_andnot_ps (magnitude, _mm_loadu_ps (samples + j)), level));
    bool found = _mm_movemask_ps (runaway) != 0;
    for (; j < count; ++j)
        found |= ! (std::abs (samples[j]) < runawayLevel);
    return found;
}

} // namespace quirn

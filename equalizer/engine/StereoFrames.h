#pragma once

#include <cstdint>
#include <emmintrin.h>

namespace quirn
{

// Interleaves n samples of left and right (silence when right is null) into stereo frames.
inline void interleaveFrames (const float* left, const float* right, float* frames, int n)
{
    int j = 0;
    for (; j + 4 <= n; j += 4)
    {
        const __m128 l = _mm_loadu_ps (left + j), r = right != nullptr ? _mm_loadu_ps (right + j) : _mm_setzero_ps();
        _mm_storeu_ps (frames + 2 * j, _mm_unpacklo_ps (l, r));
        _mm_storeu_ps (frames + 2 * j + 4, _mm_unpackhi_ps (l, r));
    }
    for (; j < n; ++j)
    {
        frames[2 * j] = left[j];
        frames[2 * j + 1] = right != nullptr ? right[j] : 0.0f;
    }
}

// Splits n stereo frames into left and right (the right samples are dropped when right is null).
inline void deinterleaveFrames (const float* frames, float* left, float* right, int n)
{
    int j = 0;
    for (; j + 4 <= n; j += 4)
    {
        const __m128 low = _mm_loadu_ps (frames + 2 * j), high = _mm_loadu_ps (frames + 2 * j + 4);
        _mm_storeu_ps (left + j, _mm_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0)));
        if (right != nullptr)
            _mm_storeu_ps (right + j, _mm_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1)));
    }
    for (; j < n; ++j)
    {
        left[j] = frames[2 * j];
        if (right != nullptr)
            right[j] = frames[2 * j + 1];
    }
}

// Turns n stereo frames (left, right) into (mid, side) = ((l + r) / 2, (l - r) / 2) when
// toMidSide, and (mid, side) frames back into (m + s, m - s) otherwise.
inline void convertMidSideFrames (float* frames, int n, bool toMidSide)
{
    const __m128 scale = _mm_set1_ps (toMidSide ? 0.5f : 1.0f);
    int j = 0;
    for (; j + 2 <= n; j += 2)
    {
        const __m128 pairs = _mm_loadu_ps (frames + 2 * j);
        const __m128 first = _mm_shuffle_ps (pairs, pairs, _MM_SHUFFLE (2, 2, 0, 0));
        const __m128 second = _mm_shuffle_ps (pairs, pairs, _MM_SHUFFLE (3, 3, 1, 1));
        // (a + b, a - b) per frame: b with its sign flipped in the odd lanes.
        const __m128 signs = _mm_castsi128_ps (_mm_set_epi32 (INT32_MIN, 0, INT32_MIN, 0));
        _mm_storeu_ps (frames + 2 * j, _mm_mul_ps (_mm_add_ps (first, _mm_xor_ps (second, signs)), scale));
    }
    const float k = toMidSide ? 0.5f : 1.0f;
    for (; j < n; ++j)
    {
        const float a = frames[2 * j], b = frames[2 * j + 1];
        frames[2 * j] = (a + b) * k;
        frames[2 * j + 1] = (a - b) * k;
    }
}

} // namespace quirn

#include "equalizer/engine/ChainKernels.h"

#include <algorithm>
#include <immintrin.h>

// Only the functions of this file are built for AVX2 and FMA; runChain calls them only on
// CPUs that report both. Every header comes before the switch and everything defined after
// it has internal linkage except runChainAvx2, so no AVX2 copy of a shared inline function
// can replace the baseline one at link time.
#if defined(__clang__)
#pragma clang attribute push (__attribute__ ((target ("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

#include "equalizer/engine/SkewedSteps.h"

namespace quirn
{

namespace
{
// A chunk of up to this many stage pairs (two stages, both channels, in one register)
// keeps its states in registers.
constexpr int chunkPairs = 4;

// One sample of stages k and k + 1 (lanes: k left, k right, k+1 left, k+1 right): runStage's
// formula with fused multiply-adds; the result is rounded to single precision.
inline __m256d stepPair (const StageChain& c, int k, __m256d x, __m256d& s1, __m256d& s2)
{
    const __m256d y = _mm256_fmadd_pd (_mm256_load_pd (c.b0[k]), x, s1);
    s1 = _mm256_fnmadd_pd (_mm256_load_pd (c.a1[k]), y, _mm256_fmadd_pd (_mm256_load_pd (c.b1[k]), x, s2));
    s2 = _mm256_fnmadd_pd (_mm256_load_pd (c.a2[k]), y, _mm256_mul_pd (_mm256_load_pd (c.b2[k]), x));
    return _mm256_cvtps_pd (_mm256_cvtpd_ps (y));
}

// Runs stages first..first+2P-1 over the frames, skewed by one frame per stage: at step t
// stage k works on frame t - k. Pair p's input is the upper stage of pair p - 1 and its own
// lower stage from the step before. In the first and last steps a stage without a frame
// keeps its states.
template <int P>
void runChunk (StageChain& chain, int first, float* frames, int n)
{
    constexpr int stages = 2 * P;
    __m256d s1[P], s2[P], y[P];
    for (int p = 0; p < P; ++p)
    {
        s1[p] = _mm256_load_pd (chain.state1[first + 2 * p]);
        s2[p] = _mm256_load_pd (chain.state2[first + 2 * p]);
        y[p] = _mm256_setzero_pd();
    }
    __m128d input = _mm_setzero_pd();

    const auto inputOf = [&] (int p)
    {
        return p == 0 ? _mm256_insertf128_pd (_mm256_castpd128_pd256 (input), _mm256_castpd256_pd128 (y[0]), 1)
                      : _mm256_permute2f128_pd (y[p], y[p - 1], 0x03);
    };

    const auto steadyStep = [&] (int t)
    {
        input = skewed::loadFrame (frames, t);
#pragma GCC unroll 4
        for (int p = P - 1; p >= 0; --p)
            y[p] = stepPair (chain, first + 2 * p, inputOf (p), s1[p], s2[p]);
        skewed::storeFrame (frames, t - (stages - 1), _mm256_extractf128_pd (y[P - 1], 1));
    };

    const auto edgeStep = [&] (int t)
    {
        if (t < n)
            input = skewed::loadFrame (frames, t);
        for (int p = P - 1; p >= 0; --p)
        {
            const int lower = t - 2 * p;          // frame of stage 2p; stage 2p+1 has lower - 1
            const bool lowerLive = lower >= 0 && lower < n;
            const bool upperLive = lower - 1 >= 0 && lower - 1 < n;
            if (! lowerLive && ! upperLive)
                continue;
            const __m256d keep1 = s1[p], keep2 = s2[p];
            y[p] = stepPair (chain, first + 2 * p, inputOf (p), s1[p], s2[p]);
            if (! (lowerLive && upperLive))
            {
                const __m256d live = lowerLive ? _mm256_castsi256_pd (_mm256_set_epi64x (0, 0, -1, -1))
                                               : _mm256_castsi256_pd (_mm256_set_epi64x (-1, -1, 0, 0));
                s1[p] = _mm256_blendv_pd (keep1, s1[p], live);
                s2[p] = _mm256_blendv_pd (keep2, s2[p], live);
            }
        }
        const int out = t - (stages - 1);
        if (out >= 0 && out < n)
            skewed::storeFrame (frames, out, _mm256_extractf128_pd (y[P - 1], 1));
    };

    skewed::runSkewedSteps (n, stages, edgeStep, steadyStep);

    for (int p = 0; p < P; ++p)
    {
        _mm256_store_pd (chain.state1[first + 2 * p], s1[p]);
        _mm256_store_pd (chain.state2[first + 2 * p], s2[p]);
    }
}
} // namespace

void runChainAvx2 (StageChain& chain, float* frames, int numFrames)
{
    if (numFrames <= 0 || chain.count <= 0)
        return;
    // Stages run in pairs: an odd chain gets a pass-through stage that is never stored back.
    const int count = chain.count;
    if (count % 2 != 0)
    {
        appendIdentityStage (chain);
        chain.count = count;
    }
    const int pairs = (count + 1) / 2;
    for (int pair = 0; pair < pairs; pair += chunkPairs)
    {
        const int first = 2 * pair;
        switch (std::min (chunkPairs, pairs - pair))
        {
            case 1: runChunk<1> (chain, first, frames, numFrames); break;
            case 2: runChunk<2> (chain, first, frames, numFrames); break;
            case 3: runChunk<3> (chain, first, frames, numFrames); break;
            default: runChunk<4> (chain, first, frames, numFrames); break;
        }
    }
}

} // namespace quirn

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#include "equalizer/engine/ChainKernels.h"

#include <algorithm>
#include <emmintrin.h>

#include "equalizer/engine/SkewedSteps.h"

namespace quirn
{

namespace
{
// A chunk of up to this many consecutive stages keeps its states in registers.
constexpr int chunkStages = 4;

// One sample of both channels through stage k, in the order of runStage; the result is
// rounded to single precision as the next stage takes it.
inline __m128d stepStage (const StageChain& c, int k, __m128d x, __m128d& s1, __m128d& s2)
{
    const __m128d y = _mm_add_pd (_mm_mul_pd (_mm_load_pd (c.b0[k]), x), s1);
    s1 = _mm_add_pd (_mm_sub_pd (_mm_mul_pd (_mm_load_pd (c.b1[k]), x), _mm_mul_pd (_mm_load_pd (c.a1[k]), y)), s2);
    s2 = _mm_sub_pd (_mm_mul_pd (_mm_load_pd (c.b2[k]), x), _mm_mul_pd (_mm_load_pd (c.a2[k]), y));
    return _mm_cvtps_pd (_mm_cvtpd_ps (y));
}

// Runs stages first..first+G-1 over the frames, skewed: at step t stage k works on frame
// t - k, so the G recursions are independent and overlap in the pipeline. Each stage still
// sees its samples in order, so the values do not depend on the skew.
template <int G>
void runChunk (StageChain& chain, int first, float* frames, int n)
{
    __m128d s1[G], s2[G], x[G];
    for (int k = 0; k < G; ++k)
    {
        s1[k] = _mm_load_pd (chain.state1[first + k]);
        s2[k] = _mm_load_pd (chain.state2[first + k]);
        x[k] = _mm_setzero_pd();
    }

    const auto step = [&] (int t, int lo, int hi)
    {
        if (t < n)
            x[0] = skewed::loadFrame (frames, t);
#pragma GCC unroll 8
        for (int k = G - 1; k >= 0; --k)
        {
            if (k < lo || k > hi)
                continue;
            const __m128d y = stepStage (chain, first + k, x[k], s1[k], s2[k]);
            if (k == G - 1)
                skewed::storeFrame (frames, t - k, y);
            else
                x[k + 1] = y;
        }
    };

    skewed::runSkewedSteps (
        n, G, [&] (int t) { step (t, std::max (0, t - n + 1), std::min (G - 1, t)); }, [&] (int t) { step (t, 0, G - 1); });

    for (int k = 0; k < G; ++k)
    {
        _mm_store_pd (chain.state1[first + k], s1[k]);
        _mm_store_pd (chain.state2[first + k], s2[k]);
    }
}
} // namespace

void runChainSse2 (StageChain& chain, float* frames, int numFrames)
{
    if (numFrames <= 0)
        return;
    for (int first = 0; first < chain.count; first += chunkStages)
    {
        switch (std::min (chunkStages, chain.count - first))
        {
            case 1: runChunk<1> (chain, first, frames, numFrames); break;
            case 2: runChunk<2> (chain, first, frames, numFrames); break;
            case 3: runChunk<3> (chain, first, frames, numFrames); break;
            default: runChunk<4> (chain, first, frames, numFrames); break;
        }
    }
}

} // namespace quirn

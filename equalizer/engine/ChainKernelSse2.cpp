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

struct Coefficients
{
    __m128d b0, b1, b2, a1, a2;
};

// A coefficient c at ramp position r, with delta its change per unit of r.
inline __m128d glide (__m128d c, __m128d delta, __m128d r) { return _mm_add_pd (c, _mm_mul_pd (delta, r)); }

// Stage k's coefficients at ramp position r, each as c + delta r.
template <typename Glides>
inline Coefficients glidingCoefficients (const Glides& c, int k, __m128d r)
{
    const auto at = [r] (const double* from, const double* delta)
    { return glide (_mm_load_pd (from), _mm_load_pd (delta), r); };
    return { at (c.b0[k], c.db0[k]), at (c.b1[k], c.db1[k]), at (c.b2[k], c.db2[k]), at (c.a1[k], c.da1[k]),
             at (c.a2[k], c.da2[k]) };
}

// One sample of both channels through a stage, in the order of runStage; the result is
// rounded to single precision as the next stage takes it.
inline __m128 stepStage (const Coefficients& c, __m128d x, __m128d& s1, __m128d& s2)
{
    const __m128d y = _mm_add_pd (_mm_mul_pd (c.b0, x), s1);
    s1 = _mm_add_pd (_mm_sub_pd (_mm_mul_pd (c.b1, x), _mm_mul_pd (c.a1, y)), s2);
    s2 = _mm_sub_pd (_mm_mul_pd (c.b2, x), _mm_mul_pd (c.a2, y));
    return _mm_cvtpd_ps (y);
}

// x + (y - x) e in the mixed lanes of stage k, with e the smoothstep of its enable fade at r;
// y elsewhere. Single precision, in the order of the band's own fade.
inline __m128 mixWithInput (const StageChain& c, int k, __m128d x, __m128 y, __m128d r)
{
    const __m128 input = _mm_cvtpd_ps (x);
    const __m128 v = _mm_add_ps (skewed::loadFloatPair (c.wetStart[k]),
                                 _mm_mul_ps (skewed::loadFloatPair (c.wetChange[k]), _mm_cvtpd_ps (r)));
    const __m128 e = _mm_mul_ps (_mm_mul_ps (_mm_sub_ps (_mm_set1_ps (3.0f), _mm_mul_ps (_mm_set1_ps (2.0f), v)), v), v);
    const __m128 mixed = _mm_add_ps (input, _mm_mul_ps (_mm_sub_ps (y, input), e));
    const __m128 lanes = skewed::loadFloatPair (reinterpret_cast<const float*> (c.mixLanes[k]));
    return _mm_or_ps (_mm_and_ps (lanes, mixed), _mm_andnot_ps (lanes, y));
}

// Runs stages first..first+G-1 over the frames, skewed: at step t stage k works on frame
// t - k, so the G recursions are independent and overlap in the pipeline. Each stage still
// sees its samples in order, so the values do not depend on the skew. A chunk with motion
// also glides, mixes or taps, each stage at the ramp position of its own frame; it is built
// for just the motions it has.
template <int G, int Motion>
__attribute__ ((noinline)) void runChunk (StageChain& chain, int first, float* frames, int n)
{
    constexpr bool glides = (Motion & stageGlides) != 0, mixes = (Motion & stageMixes) != 0;
    constexpr bool tapped = (Motion & stageTapped) != 0, byCells = (Motion & stageCells) != 0;
    __m128d s1[G], s2[G], x[G];
    for (int k = 0; k < G; ++k)
    {
        s1[k] = _mm_load_pd (chain.state1[first + k]);
        s2[k] = _mm_load_pd (chain.state2[first + k]);
        x[k] = _mm_setzero_pd();
    }
    skewed::ChunkTaps<G> taps (chain, first);
    const skewed::ChunkCoefficients<Coefficients, G> coefficients (chain, first, 1);
    const __m128d scale = _mm_set1_pd (chain.rampScale);
    const skewed::CellGrid grid (chain, byCells);
    __m128d r0 = _mm_set1_pd (chain.rampOrigin * chain.rampScale);

    const auto step = [&] (int t, int lo, int hi) __attribute__ ((always_inline))
    {
        if (t < n)
            x[0] = skewed::loadFrame (frames, t);
#pragma GCC unroll 8
        for (int k = G - 1; k >= 0; --k)
        {
            if (k < lo || k > hi)
                continue;
            const int stage = first + k;
            const __m128d r = _mm_sub_pd (r0, _mm_mul_pd (_mm_set1_pd (k), scale));
            __m128 y;
            if constexpr (byCells)
            {
                const CellGlides& g = *chain.cellGlides;
                const int cell = grid.of (t - k, 1).early;
                y = stepStage (glidingCoefficients (g.byCell[cell], stage, _mm_sub_pd (r, _mm_set1_pd (cell))), x[k], s1[k], s2[k]);
            }
            else if constexpr (glides)
                y = stepStage (coefficients.gliding (k, r, glide), x[k], s1[k], s2[k]);
            else
                y = stepStage (coefficients.steady (k), x[k], s1[k], s2[k]);
            if constexpr (mixes)
                y = mixWithInput (chain, stage, x[k], y, r);
            if constexpr (tapped)
                skewed::storeLow (taps.address (k, t - k), _mm_cvtpd_ps (x[k]));
            if (k == G - 1)
                skewed::storeFloats (frames, t - k, y);
            else
                x[k + 1] = _mm_cvtps_pd (y);
        }
        if constexpr (glides || mixes)
            r0 = _mm_add_pd (r0, scale);
    };

    skewed::runSkewedSteps (
        n, G, [&] (int t) { step (t, std::max (0, t - n + 1), std::min (G - 1, t)); }, [&] (int t) { step (t, 0, G - 1); });

    for (int k = 0; k < G; ++k)
    {
        _mm_store_pd (chain.state1[first + k], s1[k]);
        _mm_store_pd (chain.state2[first + k], s2[k]);
    }
}

template <int G>
void runChunkOf (StageChain& chain, int first, float* frames, int n)
{
    skewed::withMotion (skewed::motionOf (chain, first, G),
                        [&] (auto motion) { runChunk<G, decltype (motion)::value> (chain, first, frames, n); });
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
            case 1: runChunkOf<1> (chain, first, frames, numFrames); break;
            case 2: runChunkOf<2> (chain, first, frames, numFrames); break;
            case 3: runChunkOf<3> (chain, first, frames, numFrames); break;
            default: runChunkOf<4> (chain, first, frames, numFrames); break;
        }
    }
}

} // namespace quirn

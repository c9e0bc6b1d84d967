#include "equalizer/engine/ChainKernels.h"

#include <algorithm>
#include <immintrin.h>

#include "equalizer/engine/InstructionSetSwitch.h"

// runChain calls runChainAvx2 only on CPUs that report AVX2 and FMA.
QUIRN_BUILD_FOR ("avx2,fma")

#include "equalizer/engine/SkewedSteps.h"

namespace quirn
{

namespace
{
// A chunk of up to this many stage pairs (two stages, both channels, in one register)
// keeps its states in registers.
constexpr int chunkPairs = 4;
// A chain that taps runs pieces of one grid cell at most, where a chunk's skew costs more, and
// its taps take registers: chunks of this many pairs run those faster.
constexpr int tappedChunkPairs = 2;

struct Coefficients
{
    __m256d b0, b1, b2, a1, a2;
};

// A coefficient c at ramp position r, with delta its change per unit of r: fused.
inline __m256d glide (__m256d c, __m256d delta, __m256d r) { return _mm256_fmadd_pd (delta, r, c); }

// The coefficients of stages k and k + 1 at ramp positions r, each as c + delta r (fused).
template <typename Glides>
inline Coefficients glidingCoefficients (const Glides& c, int k, __m256d r)
{
    const auto at = [r] (const double* from, const double* delta)
    { return glide (_mm256_load_pd (from), _mm256_load_pd (delta), r); };
    return { at (c.b0[k], c.db0[k]), at (c.b1[k], c.db1[k]), at (c.b2[k], c.db2[k]), at (c.a1[k], c.da1[k]),
             at (c.a2[k], c.da2[k]) };
}

// The coefficients of stages k and k + 1 in a run over cells, each stage at its frame's cell;
// only the lower stage can have reached the later cell.
inline Coefficients cellCoefficients (const StageChain& chain, int k, __m256d r, const skewed::CellsOfGroup& at)
{
    const CellGlides& g = *chain.cellGlides;
    return skewed::cellCoefficients<Coefficients> (
        at, [&] (int cell) { return glidingCoefficients (g.byCell[cell], k, _mm256_sub_pd (r, _mm256_set1_pd (cell))); },
        [&] (__m256d early, __m256d late) { return _mm256_blend_pd (early, late, 0x3); });
}

// The coefficients of stages k and k + 1 in a steady step of a run over cells, the lower on
// frame: past the first frame of its cell, both stages work in that cell.
inline Coefficients steadyCellCoefficients (const StageChain& chain, int k, int frame, const skewed::CellPositions<4>& positions)
{
    const CellGlides& g = *chain.cellGlides;
    const int p = frame & positions.mask, cell = frame >> positions.shift;
    const __m256d r = _mm256_load_pd (positions.at[p]);
    const Coefficients late = glidingCoefficients (g.byCell[cell], k, r);
    if (p >= 1)
        return late;
    // The lower stage is in the later cell, the upper still in the one before.
    const Coefficients early = glidingCoefficients (g.byCell[cell - 1], k, r);
    const auto blend = [&] (__m256d e, __m256d l) { return _mm256_blend_pd (e, l, 0x3); };
    return { blend (early.b0, late.b0), blend (early.b1, late.b1), blend (early.b2, late.b2), blend (early.a1, late.a1),
             blend (early.a2, late.a2) };
}

// One sample of stages k and k + 1 (lanes: k left, k right, k+1 left, k+1 right): runStage's
// formula with fused multiply-adds; the result is rounded to single precision.
inline __m128 stepPair (const Coefficients& c, __m256d x, __m256d& s1, __m256d& s2)
{
    const __m256d y = _mm256_fmadd_pd (c.b0, x, s1);
    s1 = _mm256_fnmadd_pd (c.a1, y, _mm256_fmadd_pd (c.b1, x, s2));
    s2 = _mm256_fnmadd_pd (c.a2, y, _mm256_mul_pd (c.b2, x));
    return _mm256_cvtpd_ps (y);
}

// x + (y - x) e in the mixed lanes of stages k and k + 1, with e the smoothstep of each
// stage's enable fade at its r; y elsewhere. Single precision without fusing, so that the
// fade rounds exactly as the band's own.
inline __m128 mixWithInput (const StageChain& c, int k, __m256d x, __m128 y, __m256d r)
{
    const __m128 input = _mm256_cvtpd_ps (x);
    const __m128 v = _mm_add_ps (_mm_loadu_ps (c.wetStart[k]), _mm_mul_ps (_mm_loadu_ps (c.wetChange[k]), _mm256_cvtpd_ps (r)));
    const __m128 e = _mm_mul_ps (_mm_mul_ps (_mm_sub_ps (_mm_set1_ps (3.0f), _mm_mul_ps (_mm_set1_ps (2.0f), v)), v), v);
    const __m128 mixed = _mm_add_ps (input, _mm_mul_ps (_mm_sub_ps (y, input), e));
    return _mm_blendv_ps (y, mixed, _mm_castsi128_ps (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (c.mixLanes[k]))));
}

// Runs stages first..first+2P-1 over the frames, skewed by one frame per stage: at step t
// stage k works on frame t - k. Pair p's input is the upper stage of pair p - 1 and its own
// lower stage from the step before. In the first and last steps a stage without a frame
// keeps its states. A chunk with motion also glides, mixes or taps, each stage at the ramp
// position of its own frame; it is built for just the motions it has.
template <int P, int Motion>
__attribute__ ((noinline)) void runChunk (StageChain& chain, int first, float* frames, int n)
{
    constexpr int stages = 2 * P;
    constexpr bool glides = (Motion & stageGlides) != 0, mixes = (Motion & stageMixes) != 0;
    constexpr bool tapped = (Motion & stageTapped) != 0, byCells = (Motion & stageCells) != 0;
    __m256d s1[P], s2[P], y[P], skew[P];
    const double scale = chain.rampScale;
    const skewed::CellGrid grid (chain, byCells);
    skewed::ChunkTaps<stages> taps (chain, first);
    const skewed::ChunkCoefficients<Coefficients, P> coefficients (chain, first, 2);
    const skewed::CellPositionsIf<byCells, 4> positions (grid);
    for (int p = 0; p < P; ++p)
    {
        s1[p] = _mm256_load_pd (chain.state1[first + 2 * p]);
        s2[p] = _mm256_load_pd (chain.state2[first + 2 * p]);
        y[p] = _mm256_setzero_pd();
        skew[p] = _mm256_set_pd ((2 * p + 1) * scale, (2 * p + 1) * scale, 2 * p * scale, 2 * p * scale);
    }
    __m128d input = _mm_setzero_pd();
    __m256d r0 = _mm256_set1_pd (chain.rampOrigin * scale);

    const auto inputOf = [&] (int p) __attribute__ ((always_inline))
    {
        return p == 0 ? _mm256_insertf128_pd (_mm256_castpd128_pd256 (input), _mm256_castpd256_pd128 (y[0]), 1)
                      : _mm256_permute2f128_pd (y[p], y[p - 1], 0x03);
    };

    // Pair p one step on; live has a bit for each of its stages that has a frame.
    const auto stepOf = [&] (int t, int p, auto edge, unsigned live) __attribute__ ((always_inline))
    {
        const __m256d x = inputOf (p);
        const int k = first + 2 * p;
        const __m256d r = _mm256_sub_pd (r0, skew[p]);
        __m128 out;
        if constexpr (byCells && decltype (edge)::value)
            out = stepPair (cellCoefficients (chain, k, r, grid.of (t - 2 * p, 2)), x, s1[p], s2[p]);
        else if constexpr (byCells)
            out = stepPair (steadyCellCoefficients (chain, k, t - 2 * p, positions), x, s1[p], s2[p]);
        else if constexpr (glides)
            out = stepPair (coefficients.gliding (p, r, glide), x, s1[p], s2[p]);
        else
            out = stepPair (coefficients.steady (p), x, s1[p], s2[p]);
        if constexpr (mixes)
            out = mixWithInput (chain, k, x, out, r);
        if constexpr (tapped)
        {
            const __m128 inputs = _mm256_cvtpd_ps (x);
            skewed::storeLow (taps.address (2 * p, t - 2 * p, (live & 1u) != 0), inputs);
            skewed::storeHigh (taps.address (2 * p + 1, t - 2 * p - 1, (live & 2u) != 0), inputs);
        }
        y[p] = _mm256_cvtps_pd (out);
    };

    const auto steadyStep = [&] (int t)
    {
        input = skewed::loadFrame (frames, t);
#pragma GCC unroll 4
        for (int p = P - 1; p >= 0; --p)
            stepOf (t, p, std::false_type {}, 3u);
        skewed::storeFrame (frames, t - (stages - 1), _mm256_extractf128_pd (y[P - 1], 1));
        if constexpr (glides || mixes)
            r0 = _mm256_add_pd (r0, _mm256_set1_pd (scale));
    };

    // Inlined: out of line, it cost a run over cells about a quarter of its instructions.
    const auto edgeStep = [&] (int t) __attribute__ ((always_inline))
    {
        if (t < n)
            input = skewed::loadFrame (frames, t);
#pragma GCC unroll 4
        for (int p = P - 1; p >= 0; --p)
        {
            const unsigned live = skewed::liveStages (t - 2 * p, n, 2);
            if (live == 0)
                continue;
            const __m256d keep1 = s1[p], keep2 = s2[p];
            stepOf (t, p, std::true_type {}, live);
            if (live != 3u)
            {
                const __m256d lanes = live == 1u ? _mm256_castsi256_pd (_mm256_set_epi64x (0, 0, -1, -1))
                                                 : _mm256_castsi256_pd (_mm256_set_epi64x (-1, -1, 0, 0));
                s1[p] = _mm256_blendv_pd (keep1, s1[p], lanes);
                s2[p] = _mm256_blendv_pd (keep2, s2[p], lanes);
            }
        }
        const int out = t - (stages - 1);
        if (out >= 0 && out < n)
            skewed::storeFrame (frames, out, _mm256_extractf128_pd (y[P - 1], 1));
        if constexpr (glides || mixes)
            r0 = _mm256_add_pd (r0, _mm256_set1_pd (scale));
    };

    skewed::runSkewedSteps (n, stages, edgeStep, steadyStep);

    for (int p = 0; p < P; ++p)
    {
        _mm256_store_pd (chain.state1[first + 2 * p], s1[p]);
        _mm256_store_pd (chain.state2[first + 2 * p], s2[p]);
    }
}

template <int P>
void runChunkOf (StageChain& chain, int first, float* frames, int n)
{
    skewed::withMotion (skewed::motionOf (chain, first, 2 * P),
                        [&] (auto motion) { runChunk<P, decltype (motion)::value> (chain, first, frames, n); });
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
    const bool tapped = (skewed::motionOf (chain, 0, count) & stageTapped) != 0;
    const int perChunk = tapped ? tappedChunkPairs : chunkPairs;
    for (int pair = 0; pair < pairs; pair += perChunk)
    {
        const int first = 2 * pair;
        switch (std::min (perChunk, pairs - pair))
        {
            case 1: runChunkOf<1> (chain, first, frames, numFrames); break;
            case 2: runChunkOf<2> (chain, first, frames, numFrames); break;
            case 3: runChunkOf<3> (chain, first, frames, numFrames); break;
            default: runChunkOf<4> (chain, first, frames, numFrames); break;
        }
    }
}

} // namespace quirn

QUIRN_END_BUILD_FOR

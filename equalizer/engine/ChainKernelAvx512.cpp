#include "equalizer/engine/ChainKernels.h"

#include <algorithm>
#include <immintrin.h>

#include "equalizer/engine/InstructionSetSwitch.h"

// runChain calls runChainAvx512 only on CPUs that report AVX-512 and FMA.
QUIRN_BUILD_FOR ("avx512f,fma")

#include "equalizer/engine/SkewedSteps.h"

namespace quirn
{

namespace
{
// A chunk of up to this many stage quads (four stages, both channels, in one register)
// keeps its states in registers.
constexpr int chunkQuads = 4;
// A chain that taps runs pieces of one grid cell at most, where a chunk's skew costs more, and
// its taps take registers: chunks of this many quads run those faster.
constexpr int tappedChunkQuads = 2;

// The stereo pair of the highest stage of a quad.
inline __m128d topStage (__m512d y) { return _mm256_extractf128_pd (_mm512_extractf64x4_pd (y, 1), 1); }

struct Coefficients
{
    __m512d b0, b1, b2, a1, a2;
};

// A coefficient c at ramp position r, with delta its change per unit of r: fused, as on the
// AVX2 path.
inline __m512d glide (__m512d c, __m512d delta, __m512d r) { return _mm512_fmadd_pd (delta, r, c); }

// The coefficients of stages k to k + 3 at ramp positions r, each as c + delta r (fused,
// as on the AVX2 path).
template <typename Glides>
inline Coefficients glidingCoefficients (const Glides& c, int k, __m512d r)
{
    const auto at = [r] (const double* from, const double* delta)
    { return glide (_mm512_load_pd (from), _mm512_load_pd (delta), r); };
    return { at (c.b0[k], c.db0[k]), at (c.b1[k], c.db1[k]), at (c.b2[k], c.db2[k]), at (c.a1[k], c.da1[k]),
             at (c.a2[k], c.da2[k]) };
}

// The coefficients of stages k to k + 3 in a run over cells, each stage at its frame's cell.
inline Coefficients cellCoefficients (const StageChain& chain, int k, __m512d r, const skewed::CellsOfGroup& at)
{
    const CellGlides& g = *chain.cellGlides;
    const auto lanes = static_cast<__mmask8> (skewed::channelBits (at.lateStages));
    return skewed::cellCoefficients<Coefficients> (
        at, [&] (int cell) { return glidingCoefficients (g.byCell[cell], k, _mm512_sub_pd (r, _mm512_set1_pd (cell))); },
        [&] (__m512d early, __m512d late) { return _mm512_mask_blend_pd (lanes, early, late); });
}

using CellPositions = skewed::CellPositions<8>;

// The coefficients of stages k to k + 3 in a steady step of a run over cells, the lowest on
// frame: past the first three frames of its cell, all four stages work in that cell.
inline Coefficients steadyCellCoefficients (const StageChain& chain, int k, int frame, const CellPositions& positions)
{
    const CellGlides& g = *chain.cellGlides;
    const int p = frame & positions.mask, cell = frame >> positions.shift;
    const __m512d r = _mm512_load_pd (positions.at[p]);
    const Coefficients late = glidingCoefficients (g.byCell[cell], k, r);
    if (p >= 3)
        return late;
    const Coefficients early = glidingCoefficients (g.byCell[cell - 1], k, r);
    // The stages up to the lowest's position, both channels each, are in the later cell.
    const auto lanes = static_cast<__mmask8> ((4u << 2 * p) - 1);
    const auto blend = [lanes] (__m512d e, __m512d l) { return _mm512_mask_blend_pd (lanes, e, l); };
    return { blend (early.b0, late.b0), blend (early.b1, late.b1), blend (early.b2, late.b2), blend (early.a1, late.a1),
             blend (early.a2, late.a2) };
}

// One sample of stages k to k + 3 (a channel pair per stage, lowest stage first): runStage's
// formula with fused multiply-adds, the same arithmetic as the AVX2 path; the result is
// rounded to single precision.
inline __m256 stepQuad (const Coefficients& c, __m512d x, __m512d& s1, __m512d& s2)
{
    const __m512d y = _mm512_fmadd_pd (c.b0, x, s1);
    s1 = _mm512_fnmadd_pd (c.a1, y, _mm512_fmadd_pd (c.b1, x, s2));
    s2 = _mm512_fnmadd_pd (c.a2, y, _mm512_mul_pd (c.b2, x));
    return _mm512_cvtpd_ps (y);
}

// x + (y - x) e in the mixed lanes of stages k to k + 3, with e the smoothstep of each
// stage's enable fade at its r; y elsewhere. Not fused, as on the AVX2 path.
inline __m256 mixWithInput (const StageChain& c, int k, __m512d x, __m256 y, __m512d r)
{
    const __m256 input = _mm512_cvtpd_ps (x);
    const __m256 v = _mm256_add_ps (_mm256_loadu_ps (c.wetStart[k]), _mm256_mul_ps (_mm256_loadu_ps (c.wetChange[k]), _mm512_cvtpd_ps (r)));
    const __m256 e = _mm256_mul_ps (_mm256_mul_ps (_mm256_sub_ps (_mm256_set1_ps (3.0f), _mm256_mul_ps (_mm256_set1_ps (2.0f), v)), v), v);
    const __m256 mixed = _mm256_add_ps (input, _mm256_mul_ps (_mm256_sub_ps (y, input), e));
    const __m256 lanes = _mm256_castsi256_ps (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (c.mixLanes[k])));
    return _mm256_blendv_ps (y, mixed, lanes);
}

// Copies the inputs x of quad q's stages to their taps, the stage of lane l at frame
// lowest - l; in the first and last steps only the lanes live (one bit per stage) says.
template <int Stages, bool Edge>
inline void storeTaps (skewed::ChunkTaps<Stages>& taps, int q, __m512d x, int lowest, unsigned live)
{
    const __m256 inputs = _mm512_cvtpd_ps (x);
    const __m128 pairs[2] { _mm256_castps256_ps128 (inputs), _mm256_extractf128_ps (inputs, 1) };
#pragma GCC unroll 4
    for (int lane = 0; lane < 4; ++lane)
    {
        float* to = taps.address (4 * q + lane, lowest - lane, ! Edge || ((live >> lane) & 1u) != 0);
        if (lane % 2 == 0)
            skewed::storeLow (to, pairs[lane / 2]);
        else
            skewed::storeHigh (to, pairs[lane / 2]);
    }
}

// Runs stages first..first+4Q-1 over the frames, skewed by one frame per stage: at step t
// stage k works on frame t - k. Quad q's input is the top stage of quad q - 1 and its own
// three lower stages from the step before. In the first and last steps a stage without a
// frame keeps its states. A chunk with motion also glides, mixes or taps, each stage at the
// ramp position of its own frame; it is built for just the motions it has.
template <int Q, int Motion>
__attribute__ ((noinline)) void runChunk (StageChain& chain, int first, float* frames, int n)
{
    constexpr int stages = 4 * Q;
    constexpr bool glides = (Motion & stageGlides) != 0, mixes = (Motion & stageMixes) != 0;
    constexpr bool tapped = (Motion & stageTapped) != 0, byCells = (Motion & stageCells) != 0;
    __m512d s1[Q], s2[Q], y[Q];
    bool quadTapped[Q];
    skewed::ChunkTaps<stages> taps (chain, first);
    const double scale = chain.rampScale;
    const skewed::CellGrid grid (chain, byCells);
    const skewed::ChunkCoefficients<Coefficients, Q> coefficients (chain, first, 4);
    const skewed::CellPositionsIf<byCells, 8> positions (grid);
    for (int q = 0; q < Q; ++q)
    {
        s1[q] = _mm512_load_pd (chain.state1[first + 4 * q]);
        s2[q] = _mm512_load_pd (chain.state2[first + 4 * q]);
        y[q] = _mm512_setzero_pd();
        quadTapped[q] = taps.anyOf (4 * q, 4);
    }
    __m128d input = _mm_setzero_pd();
    // r of each lane's stage at step 0; quad q's lie 4q frames further back.
    __m512d r0 = _mm512_sub_pd (_mm512_set1_pd (chain.rampOrigin * scale),
                                _mm512_mul_pd (_mm512_set_pd (3, 3, 2, 2, 1, 1, 0, 0), _mm512_set1_pd (scale)));

    // Lanes move up one stage; the lowest takes the stage below the quad (or the input).
    const auto inputOf = [&] (int q) __attribute__ ((always_inline))
    {
        const __m512d below = q == 0 ? _mm512_insertf64x4 (_mm512_setzero_pd(),
                                                           _mm256_insertf128_pd (_mm256_setzero_pd(), input, 1), 1)
                                     : y[q - 1];
        const __m512i own = _mm512_castpd_si512 (y[q]);
        return _mm512_castsi512_pd (_mm512_mask_alignr_epi64 (own, 0xff, own, _mm512_castpd_si512 (below), 6));
    };

    const auto stepOf = [&] (int t, int q, auto edge, unsigned live) __attribute__ ((always_inline))
    {
        const __m512d x = inputOf (q);
        const int k = first + 4 * q;
        const __m512d r = _mm512_sub_pd (r0, _mm512_set1_pd (4 * q * scale));
        __m256 out;
        if constexpr (byCells && decltype (edge)::value)
            out = stepQuad (cellCoefficients (chain, k, r, grid.of (t - 4 * q, 4)), x, s1[q], s2[q]);
        else if constexpr (byCells)
            out = stepQuad (steadyCellCoefficients (chain, k, t - 4 * q, positions), x, s1[q], s2[q]);
        else if constexpr (glides)
            out = stepQuad (coefficients.gliding (q, r, glide), x, s1[q], s2[q]);
        else
            out = stepQuad (coefficients.steady (q), x, s1[q], s2[q]);
        if constexpr (mixes)
            out = mixWithInput (chain, k, x, out, r);
        if constexpr (tapped)
            if (quadTapped[q])
                storeTaps<stages, decltype (edge)::value> (taps, q, x, t - 4 * q, live);
        y[q] = _mm512_cvtps_pd (out);
    };

    const auto steadyStep = [&] (int t) __attribute__ ((always_inline))
    {
        input = skewed::loadFrame (frames, t);
#pragma GCC unroll 4
        for (int q = Q - 1; q >= 0; --q)
            stepOf (t, q, std::false_type {}, 0xfu);
        skewed::storeFrame (frames, t - (stages - 1), topStage (y[Q - 1]));
        if constexpr (glides || mixes)
            r0 = _mm512_add_pd (r0, _mm512_set1_pd (scale));
    };

    // Quad q in an edge step: only the stages with a frame advance.
    const auto partialStepOf = [&] (int t, int q) __attribute__ ((always_inline))
    {
        const unsigned liveStages = skewed::liveStages (t - 4 * q, n, 4);
        if (liveStages == 0)
            return;
        const auto live = static_cast<__mmask8> (skewed::channelBits (liveStages));
        const __m512d keep1 = s1[q], keep2 = s2[q];
        stepOf (t, q, std::true_type {}, liveStages);
        s1[q] = _mm512_mask_blend_pd (live, keep1, s1[q]);
        s2[q] = _mm512_mask_blend_pd (live, keep2, s2[q]);
    };

    const auto edgeStep = [&] (int t) __attribute__ ((always_inline))
    {
        if (t < n)
            input = skewed::loadFrame (frames, t);
#pragma GCC unroll 4
        for (int q = Q - 1; q >= 0; --q)
            partialStepOf (t, q);
        const int out = t - (stages - 1);
        if (out >= 0 && out < n)
            skewed::storeFrame (frames, out, topStage (y[Q - 1]));
        if constexpr (glides || mixes)
            r0 = _mm512_add_pd (r0, _mm512_set1_pd (scale));
    };

    // With at least stages - 1 frames, edge step t of the filling chunk (t < stages - 1) or of
    // the draining one (t >= n) has one partly live quad, (t or t - n) / 4: the quads below it
    // (filling) or above it (draining) work on every stage and those on the other side have no
    // frame, so only that quad pays for the mask.
    const auto groupedEdgeStep = [&] (int t, auto partialQuad, auto filling) __attribute__ ((always_inline))
    {
        constexpr int partial = decltype (partialQuad)::value;
        constexpr bool fills = decltype (filling)::value;
        if constexpr (fills)
            input = skewed::loadFrame (frames, t);
#pragma GCC unroll 4
        for (int q = Q - 1; q >= 0; --q)
        {
            if (q == partial)
                partialStepOf (t, q);
            else if (fills ? q < partial : q > partial)
                stepOf (t, q, std::false_type {}, 0xfu);
        }
        if constexpr (! fills)
            skewed::storeFrame (frames, t - (stages - 1), topStage (y[Q - 1]));
        if constexpr (glides || mixes)
            r0 = _mm512_add_pd (r0, _mm512_set1_pd (scale));
    };

    // A run over cells keeps the plain edge steps: the laid-out ones cost its steady loop more
    // than they save in its few edges.
    if (byCells || n < stages - 1)
    {
        skewed::runSkewedSteps (n, stages, edgeStep, steadyStep);
    }
    else
    {
        const auto edgeGroups = [&] (int start, auto filling)
        {
            skewed::forEachQuad<Q> ([&] (auto quad)
            {
                constexpr int p = decltype (quad)::value;
                for (int u = 4 * p; u < std::min (4 * p + 4, stages - 1); ++u)
                    groupedEdgeStep (start + u, quad, filling);
            });
        };
        edgeGroups (0, std::true_type {});
        for (int t = stages - 1; t < n; ++t)
            steadyStep (t);
        edgeGroups (n, std::false_type {});
    }

    for (int q = 0; q < Q; ++q)
    {
        _mm512_store_pd (chain.state1[first + 4 * q], s1[q]);
        _mm512_store_pd (chain.state2[first + 4 * q], s2[q]);
    }
}

template <int Q>
void runChunkOf (StageChain& chain, int first, float* frames, int n)
{
    skewed::withMotion (skewed::motionOf (chain, first, 4 * Q),
                        [&] (auto motion) { runChunk<Q, decltype (motion)::value> (chain, first, frames, n); });
}
} // namespace

void runChainAvx512 (StageChain& chain, float* frames, int numFrames)
{
    if (numFrames <= 0 || chain.count <= 0)
        return;
    // Stages run in fours: pass-through stages fill the last quad and are never stored back.
    const int count = chain.count;
    while (chain.count % 4 != 0)
        appendIdentityStage (chain);
    chain.count = count;
    const int quads = (count + 3) / 4;
    const bool tapped = (skewed::motionOf (chain, 0, count) & stageTapped) != 0;
    const int perChunk = tapped ? tappedChunkQuads : chunkQuads;
    for (int quad = 0; quad < quads; quad += perChunk)
    {
        const int first = 4 * quad;
        switch (std::min (perChunk, quads - quad))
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

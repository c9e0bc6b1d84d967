#pragma once

// Shared by the chain kernels. Each kernel file includes this after choosing its instruction
// set, so every definition here has internal linkage: each kernel gets its own copy built for
// its own instructions, and none can stand in for another's at link time. It needs
// StageChain.h, which each kernel includes before the switch.

#include <algorithm>
#include <emmintrin.h>
#include <type_traits>
#include <utility>

namespace quirn::skewed
{
namespace
{

// Frame index of interleaved stereo floats as a pair of doubles.
inline __m128d loadFrame (const float* frames, int index)
{
    return _mm_cvtps_pd (_mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (frames + 2 * index))));
}

// Stores the two low floats of value as frame index.
inline void storeFloats (float* frames, int index, __m128 value)
{
    _mm_store_sd (reinterpret_cast<double*> (frames + 2 * index), _mm_castps_pd (value));
}

// Stores a pair of doubles as frame index, in single precision.
inline void storeFrame (float* frames, int index, __m128d value)
{
    storeFloats (frames, index, _mm_cvtpd_ps (value));
}

// The taps of a chunk's stages, copied out of the chain so that the frames a kernel writes
// cannot alias them. A stage without a tap, or without a frame in an edge step, writes to a
// sink, so that every store is unconditional.
template <int Stages>
struct ChunkTaps
{
    float* at[Stages];
    int stride[Stages];
    float sink[2];

    template <typename Chain>
    ChunkTaps (const Chain& chain, int first)
    {
        for (int k = 0; k < Stages; ++k)
        {
            float* tap = chain.taps[first + k];
            at[k] = tap != nullptr ? tap : sink;
            stride[k] = tap != nullptr ? chain.tapStrides[first + k] : 0;
        }
    }

    // Where stage k's input for frame goes; the sink where live is false.
    float* address (int k, int frame, bool live = true) { return live ? at[k] + frame * stride[k] : sink; }

    // Whether any of the count stages from k has a tap.
    bool anyOf (int k, int count) const
    {
        bool tapped = false;
        for (int i = k; i < k + count; ++i)
            tapped |= at[i] != sink;
        return tapped;
    }
};

// The coefficients of a chunk's groups of stages and their changes per unit of r, copied next
// to the kernel's other locals: a load then needs no address of its own, where the chain's
// fields would take one per field and group, more than there are registers to hold them.
// Group g is the width stages from first + width g, each field one vector.
template <typename Coefficients, int Groups>
struct ChunkCoefficients
{
    using Vector = decltype (Coefficients::b0);
    Vector b0[Groups], b1[Groups], b2[Groups], a1[Groups], a2[Groups];
    Vector db0[Groups], db1[Groups], db2[Groups], da1[Groups], da2[Groups];

    template <typename Chain>
    ChunkCoefficients (const Chain& c, int first, int width)
    {
        for (int g = 0; g < Groups; ++g)
        {
            const int k = first + width * g;
            b0[g] = load (c.b0[k]), b1[g] = load (c.b1[k]), b2[g] = load (c.b2[k]);
            a1[g] = load (c.a1[k]), a2[g] = load (c.a2[k]);
            db0[g] = load (c.db0[k]), db1[g] = load (c.db1[k]), db2[g] = load (c.db2[k]);
            da1[g] = load (c.da1[k]), da2[g] = load (c.da2[k]);
        }
    }

    // The chain's fields are aligned for the widest vector.
    static Vector load (const double* from) { return *reinterpret_cast<const Vector*> (from); }

    // Those of group g.
    Coefficients steady (int g) const { return { b0[g], b1[g], b2[g], a1[g], a2[g] }; }

    // Those of group g at ramp positions r, each as glide (c, delta, r).
    template <typename Glide>
    Coefficients gliding (int g, Vector r, Glide&& glide) const
    {
        return { glide (b0[g], db0[g], r), glide (b1[g], db1[g], r), glide (b2[g], db2[g], r), glide (a1[g], da1[g], r),
                 glide (a2[g], da2[g], r) };
    }
};

// Stores the low (or high) two floats of value at to.
inline void storeLow (float* to, __m128 value) { _mm_storel_pi (reinterpret_cast<__m64*> (to), value); }
inline void storeHigh (float* to, __m128 value) { _mm_storeh_pi (reinterpret_cast<__m64*> (to), value); }

// Two floats from memory in the low lanes, zero above.
inline __m128 loadFloatPair (const float* values)
{
    return _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (values)));
}

// Steps a chunk of stages skewed by one frame each over numFrames frames: the first and
// last stages - 1 steps, where some stages have no frame, through edge(t); the steps in
// between, where every stage works, through steady(t).
template <typename Edge, typename Steady>
inline void runSkewedSteps (int numFrames, int stages, Edge&& edge, Steady&& steady)
{
    const int steps = numFrames + stages - 1;
    int t = 0;
    for (; t < std::min (stages - 1, steps); ++t)
        edge (t);
    for (; t < numFrames; ++t)
        steady (t);
    for (; t < steps; ++t)
        edge (t);
}

template <typename Visit, int... Quads>
inline void visitQuads (Visit&& visit, std::integer_sequence<int, Quads...>)
{
    (visit (std::integral_constant<int, Quads> {}), ...);
}

// Calls visit with each quad index 0..Q-1 in turn, as a compile-time constant.
template <int Q, typename Visit>
inline void forEachQuad (Visit&& visit)
{
    visitQuads (visit, std::make_integer_sequence<int, Q> {});
}

// Bit l set where stage l of a group of width stages has a frame in 0..n-1, when stage l
// works on frame lowest - l: the lanes an edge step advances.
inline unsigned liveStages (int lowest, int n, int width)
{
    const int top = std::min (lowest, width - 1);
    const int bottom = std::max (lowest - n + 1, 0);
    return top < bottom ? 0u : ((2u << top) - 1u) & ~((1u << bottom) - 1u);
}

// The bits of a four-stage mask, each doubled: one bit per channel of each stage.
inline unsigned channelBits (unsigned stages)
{
    unsigned m = (stages | (stages << 2)) & 0x33u;
    m = (m | (m << 1)) & 0x55u;
    return m | (m << 1);
}

// Where a group of stages stands in a run over cells: the cells of its last and first
// stages, and a bit for each stage already in the later one when they differ.
struct CellsOfGroup
{
    int late, early;
    unsigned lateStages;
};

// The cells of a chain's run: their length, a power of two, and their number (one unless
// the run is over cells).
struct CellGrid
{
    int shift, cells;

    template <typename Chain>
    CellGrid (const Chain& chain, bool byCells)
        : shift (__builtin_ctz (static_cast<unsigned> (1.0 / chain.rampScale))),
          cells (byCells ? chain.cellGlides->cells : 1)
    {
    }

    // The cells of a group of width stages when stage l works on frame frame0 - l, clamped
    // to the run's.
    CellsOfGroup of (int frame0, int width) const
    {
        const auto cellOf = [this] (int frame) { return frame < 0 ? 0 : std::min (frame >> shift, cells - 1); };
        const int late = cellOf (frame0), early = cellOf (frame0 - width + 1);
        return { late, early, late == early ? 0u : (2u << (frame0 - (late << shift))) - 1u };
    }
};

// Each lane's r within its own cell in a steady step of a run over cells, by the position p
// of the group's lowest stage's frame in its cell: ((p - l) mod length + 1) / length for the
// stage l of lane (both channels each), exactly the r less the cell an edge step works out.
template <int Lanes>
struct CellPositions
{
    int shift, mask;
    alignas (64) double at[CellGlides::maxLength][Lanes];

    explicit CellPositions (const CellGrid& grid) : shift (grid.shift), mask ((1 << grid.shift) - 1)
    {
        // The length is a power of two, so this scale is exact.
        const double scale = 1.0 / (mask + 1);
        for (int p = 0; p <= mask; ++p)
            for (int lane = 0; lane < Lanes; ++lane)
                at[p][lane] = (((p - lane / 2) & mask) + 1) * scale;
    }
};

// Stands in for CellPositions in a chunk that does not run over cells: only such a run reads them.
struct NoCellPositions
{
    explicit NoCellPositions (const CellGrid&) {}
};

template <bool byCells, int Lanes>
using CellPositionsIf = std::conditional_t<byCells, CellPositions<Lanes>, NoCellPositions>;

// The coefficients of a group of stages in a run over cells, each stage at its frame's cell:
// glide (cell) gives them all as they are in one cell, blend (a, b) takes a's lanes in the
// group's earlier cell and b's in its later one.
template <typename Coefficients, typename Glide, typename Blend>
inline Coefficients cellCoefficients (const CellsOfGroup& at, Glide&& glide, Blend&& blend)
{
    const Coefficients early = glide (at.early);
    if (at.lateStages == 0)
        return early;
    const Coefficients late = glide (at.late);
    return { blend (early.b0, late.b0), blend (early.b1, late.b1), blend (early.b2, late.b2), blend (early.a1, late.a1),
             blend (early.a2, late.a2) };
}

// The motions of the count stages from first, together.
template <typename Chain>
inline int motionOf (const Chain& chain, int first, int count)
{
    int motion = 0;
    for (int k = first; k < first + count; ++k)
        motion |= chain.motion[k];
    return motion;
}

// Calls run with the motion bits (StageMotion) as a compile-time constant, so that a chunk
// is built for exactly the motions it has; a run over cells only glides.
template <typename Run>
inline void withMotion (int motion, Run&& run)
{
    if ((motion & stageCells) != 0)
    {
        run (std::integral_constant<int, stageGlides | stageCells> {});
        return;
    }
    switch (motion & 7)
    {
        case 0: run (std::integral_constant<int, 0> {}); break;
        case 1: run (std::integral_constant<int, 1> {}); break;
        case 2: run (std::integral_constant<int, 2> {}); break;
        case 3: run (std::integral_constant<int, 3> {}); break;
        case 4: run (std::integral_constant<int, 4> {}); break;
        case 5: run (std::integral_constant<int, 5> {}); break;
        case 6: run (std::integral_constant<int, 6> {}); break;
        default: run (std::integral_constant<int, 7> {}); break;
    }
}

} // namespace
} // namespace quirn::skewed

#include "equalizer/engine/BellLanes.h"
#include "equalizer/engine/ShelfLanes.h"
#include "equalizer/engine/ShelfMatchGrid.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

// Only the functions of this file are built for AVX-512; the bell and shelf batches call them only on CPUs
// that report it. Every other header, the standard ones the lane formulas use included, comes
// before the switch, and the lane formulas after it have internal linkage, so no AVX-512 copy of
// a shared inline function can replace the baseline one at link time. Nothing is fused: the
// lanes give the bits of the single design.
#if defined(__clang__)
#pragma clang attribute push (__attribute__ ((target ("avx512f"))), apply_to = function)
#pragma clang fp contract(off)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
#pragma GCC optimize("fp-contract=off")
#endif
// GCC 12's AVX-512 intrinsics start from deliberately undefined registers, which its
// uninitialised-use analysis reports once they are inlined here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

#include "equalizer/engine/MatchedLanes.h"
#include "equalizer/engine/ShelfGroups.h"

namespace quirn
{

namespace
{
// 8 doubles (without the aliasing attribute of the intrinsics' type) and their bits.
using EightDoubles = double __attribute__ ((vector_size (64)));
using EightWords = std::uint64_t __attribute__ ((vector_size (64)));

struct Avx512Lane : VectorLane<EightDoubles, EightWords>
{
    static EightDoubles squareRoot (EightDoubles v) { return _mm512_sqrt_pd (v); }
};
} // namespace

void designBellLanesAvx512 (BellLanes& bells, int count, double sampleRate)
{
    designBellGroups<Avx512Lane> (bells, count, sampleRate);
}

void designShelfLanesAvx512 (ShelfLanes& shelves, int count, double sampleRate)
{
    designShelfGroups<Avx512Lane> (shelves, count, sampleRate);
}

void finishShelfLanesAvx512 (ShelfLanes& shelves, int count, const ShelfMatchGrid* grid)
{
    finishShelfGroups<Avx512Lane> (shelves, count, grid);
}

} // namespace quirn

#pragma GCC diagnostic pop
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#include "equalizer/engine/BellLanes.h"
#include "equalizer/engine/ShelfLanes.h"
#include "equalizer/engine/ShelfMatchGrid.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

// Only the functions of this file are built for AVX2; the bell and shelf batches call them only on CPUs
// that report it. Every other header, the standard ones the lane formulas use included, comes
// before the switch, and the lane formulas after it have internal linkage, so no AVX2 copy of
// a shared inline function can replace the baseline one at link time. Nothing is fused: the
// lanes give the bits of the single design.
#if defined(__clang__)
#pragma clang attribute push (__attribute__ ((target ("avx2"))), apply_to = function)
#pragma clang fp contract(off)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#pragma GCC optimize("fp-contract=off")
#endif

#include "equalizer/engine/MatchedLanes.h"
#include "equalizer/engine/ShelfGroups.h"

namespace quirn
{

namespace
{
// 4 doubles (without the aliasing attribute of the intrinsics' type) and their bits.
using FourDoubles = double __attribute__ ((vector_size (32)));
using FourWords = std::uint64_t __attribute__ ((vector_size (32)));

struct Avx2Lane : VectorLane<FourDoubles, FourWords>
{
    static FourDoubles squareRoot (FourDoubles v) { return _mm256_sqrt_pd (v); }
};
} // namespace

void designBellLanesAvx2 (BellLanes& bells, int count, double sampleRate)
{
    designBellGroups<Avx2Lane> (bells, count, sampleRate);
}

void designShelfLanesAvx2 (ShelfLanes& shelves, int count, double sampleRate)
{
    designShelfGroups<Avx2Lane> (shelves, count, sampleRate);
}

void finishShelfLanesAvx2 (ShelfLanes& shelves, int count, const ShelfMatchGrid* grid)
{
    finishShelfGroups<Avx2Lane> (shelves, count, grid);
}

} // namespace quirn

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

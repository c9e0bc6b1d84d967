#include "equalizer/engine/BellLanes.h"
#include "equalizer/engine/DynamicGainLanes.h"
#include "equalizer/engine/ShelfLanes.h"
#include "equalizer/engine/ShelfMatchGrid.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <limits>
#include <type_traits>

#include "equalizer/engine/InstructionSetSwitch.h"

// The bell and shelf batches and the gain computers call these lanes only on CPUs that report AVX2; the standard
// headers the lane formulas use come before the switch too. The lanes give the bits of the single design.
QUIRN_BUILD_FOR ("avx2")

#include "equalizer/engine/DynamicGainFormula.h"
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

    // Interleaving pairs of rows and then pairs of 128-bit halves leaves every place of the
    // rows in lane order.
    static RowLanes<FourDoubles> gatherRows (const double* rows, const int* index)
    {
        const __m256d r0 = _mm256_loadu_pd (rows + 4 * index[0]), r1 = _mm256_loadu_pd (rows + 4 * index[1]);
        const __m256d r2 = _mm256_loadu_pd (rows + 4 * index[2]), r3 = _mm256_loadu_pd (rows + 4 * index[3]);
        const __m256d even01 = _mm256_unpacklo_pd (r0, r1), odd01 = _mm256_unpackhi_pd (r0, r1);
        const __m256d even23 = _mm256_unpacklo_pd (r2, r3), odd23 = _mm256_unpackhi_pd (r2, r3);
        return { _mm256_permute2f128_pd (even01, even23, 0x20), _mm256_permute2f128_pd (odd01, odd23, 0x20),
                 _mm256_permute2f128_pd (even01, even23, 0x31), _mm256_permute2f128_pd (odd01, odd23, 0x31) };
    }
};

// Four floats and masks for the gain computers.
using FourFloats = float __attribute__ ((vector_size (16)));
using FourInts = std::int32_t __attribute__ ((vector_size (16)));
} // namespace

void computeDynamicGainLanesAvx2 (DynamicGainLanes& lanes, int count)
{
    computeGainLanes<FourFloats, FourInts, FourDoubles, FourWords> (lanes, count);
}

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

QUIRN_END_BUILD_FOR

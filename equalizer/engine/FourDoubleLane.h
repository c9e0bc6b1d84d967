#pragma once

// Four doubles side by side as lanes, for a file built for AVX2 or wider. Included after the
// file's instruction set is chosen, in the same way as LaneMath.h: everything here has internal
// linkage. The file includes <immintrin.h> before its switch.

#include "equalizer/engine/LaneMath.h"

#include <cstdint>
#include <immintrin.h>

namespace quirn
{
namespace
{
// 4 doubles (without the aliasing attribute of the intrinsics' type) and their bits.
using FourDoubles = double __attribute__ ((vector_size (32)));
using FourWords = std::uint64_t __attribute__ ((vector_size (32)));

struct FourDoubleLane : VectorLane<FourDoubles, FourWords>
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
} // namespace
} // namespace quirn

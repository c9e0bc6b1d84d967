#pragma once

// Two doubles side by side as lanes, for any file from SSE2 up. Included after the file's
// instruction set is chosen, in the same way as LaneMath.h: everything here has internal
// linkage. A file built for a wider set includes <immintrin.h> before its switch.

#include "equalizer/engine/LaneMath.h"

#include <cstdint>
#include <emmintrin.h>

namespace quirn
{
namespace
{
// 2 doubles (without the aliasing attribute of the intrinsics' type) and their bits.
using TwoDoubles = double __attribute__ ((vector_size (16)));
using TwoWords = std::uint64_t __attribute__ ((vector_size (16)));

struct TwoDoubleLane : VectorLane<TwoDoubles, TwoWords>
{
    static TwoDoubles squareRoot (TwoDoubles v) { return _mm_sqrt_pd (v); }
};
} // namespace
} // namespace quirn

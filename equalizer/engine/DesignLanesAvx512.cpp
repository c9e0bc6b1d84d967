#include "equalizer/engine/BellLanes.h"
#include "equalizer/engine/GlideExponentials.h"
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

// The bell and shelf batches and the gain computers call these lanes only on CPUs that report AVX-512; the standard
// headers the lane formulas use come before the switch too. The lanes give the bits of the single design.
QUIRN_BUILD_FOR ("avx512f")

#include "equalizer/engine/DynamicGainFormula.h"
#include "equalizer/engine/FourDoubleLane.h"
#include "equalizer/engine/MatchedLanes.h"
#include "equalizer/engine/GlideExponentialLanes.h"
#include "equalizer/engine/ShelfGroups.h"
#include "equalizer/engine/TwoDoubleLane.h"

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

    // Rows i and i + 2 share a vector as its halves, so that interleaving pairs of them and
    // then pairs of 128-bit blocks leaves every place of the rows in lane order.
    static RowLanes<EightDoubles> gatherRows (const double* rows, const int* index)
    {
        const __m512d r02 = rowPair (rows, index[0], index[2]), r13 = rowPair (rows, index[1], index[3]);
        const __m512d r46 = rowPair (rows, index[4], index[6]), r57 = rowPair (rows, index[5], index[7]);
        const __m512d even0 = _mm512_unpacklo_pd (r02, r13), odd0 = _mm512_unpackhi_pd (r02, r13);
        const __m512d even4 = _mm512_unpacklo_pd (r46, r57), odd4 = _mm512_unpackhi_pd (r46, r57);
        return { _mm512_shuffle_f64x2 (even0, even4, 0x88), _mm512_shuffle_f64x2 (odd0, odd4, 0x88),
                 _mm512_shuffle_f64x2 (even0, even4, 0xdd), _mm512_shuffle_f64x2 (odd0, odd4, 0xdd) };
    }

private:
    static __m512d rowPair (const double* rows, int low, int high)
    {
        return _mm512_insertf64x4 (_mm512_castpd256_pd512 (_mm256_loadu_pd (rows + 4 * low)), _mm256_loadu_pd (rows + 4 * high), 1);
    }
};

// Eight floats and masks for the gain computers.
using EightFloats = float __attribute__ ((vector_size (32)));
using EightInts = std::int32_t __attribute__ ((vector_size (32)));
} // namespace

void computeDynamicGainLanesAvx512 (DynamicGainLanes& lanes, int count)
{
    computeGainLanes<EightFloats, EightInts, EightDoubles, EightWords> (lanes, count);
}

void glideExponentialsAvx512 (GlideExponentials& lanes, int count)
{
    glideExponentialGroups<Avx512Lane> (lanes, count);
}

void designBellLanesAvx512 (BellLanes& bells, int count, double sampleRate)
{
    designBellGroups<Avx512Lane> (bells, count, sampleRate);
}

void designShelfLanesAvx512 (ShelfLanes& shelves, int count, double sampleRate)
{
    designShelfGroups<Avx512Lane, FourDoubleLane, TwoDoubleLane> (shelves, 0, count, sampleRate);
}

void finishShelfLanesAvx512 (ShelfLanes& shelves, int count, const ShelfMatchGrid* grid)
{
    finishShelfGroups<Avx512Lane, FourDoubleLane, TwoDoubleLane> (shelves, 0, count, grid);
}

} // namespace quirn

QUIRN_END_BUILD_FOR

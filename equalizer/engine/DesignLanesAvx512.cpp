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

// The bell and shelf batches and the gain computers call these lanes only on CPUs that report AVX-512; the standard
// headers the lane formulas use come before the switch too. The lanes give the bits of the single design.
QUIRN_BUILD_FOR ("avx512f")

#include "equalizer/engine/DynamicGainFormula.h"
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

// Eight floats and masks for the gain computers.
using EightFloats = float __attribute__ ((vector_size (32)));
using EightInts = std::int32_t __attribute__ ((vector_size (32)));
} // namespace

void computeDynamicGainLanesAvx512 (DynamicGainLanes& lanes, int count)
{
    computeGainLanes<EightFloats, EightInts, EightDoubles, EightWords> (lanes, count);
}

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

QUIRN_END_BUILD_FOR

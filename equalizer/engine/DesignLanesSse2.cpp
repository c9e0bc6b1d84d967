#include "equalizer/engine/BellLanes.h"
#include "equalizer/engine/ShelfLanes.h"
#include "equalizer/engine/ShelfMatchGrid.h"

#include "equalizer/engine/MatchedLanes.h"
#include "equalizer/engine/ShelfGroups.h"

#include <cstdint>
#include <emmintrin.h>

namespace quirn
{

namespace
{
// 2 doubles (without the aliasing attribute of the intrinsics' type) and their bits.
using TwoDoubles = double __attribute__ ((vector_size (16)));
using TwoWords = std::uint64_t __attribute__ ((vector_size (16)));

struct Sse2Lane : VectorLane<TwoDoubles, TwoWords>
{
    static TwoDoubles squareRoot (TwoDoubles v) { return _mm_sqrt_pd (v); }
};
} // namespace

void designBellLanesSse2 (BellLanes& bells, int count, double sampleRate)
{
    designBellGroups<Sse2Lane> (bells, count, sampleRate);
}

void designShelfLanesSse2 (ShelfLanes& shelves, int count, double sampleRate)
{
    designShelfGroups<Sse2Lane> (shelves, count, sampleRate);
}

void finishShelfLanesSse2 (ShelfLanes& shelves, int count, const ShelfMatchGrid* grid)
{
    finishShelfGroups<Sse2Lane> (shelves, count, grid);
}

} // namespace quirn

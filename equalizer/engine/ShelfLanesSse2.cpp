#include "equalizer/engine/ShelfLanes.h"

#include "equalizer/engine/ShelfFormulaLanes.h"

#include <emmintrin.h>

namespace quirn
{

namespace
{
// 2 doubles, without the aliasing attribute of the intrinsics' type.
using TwoDoubles = double __attribute__ ((vector_size (16)));

struct Sse2Lane : VectorLane<TwoDoubles>
{
    static TwoDoubles squareRoot (TwoDoubles v) { return _mm_sqrt_pd (v); }
};
} // namespace

void designShelfLanesSse2 (ShelfLanes& shelves, int count, double sampleRate)
{
    designShelfGroups<Sse2Lane> (shelves, count, sampleRate);
}

} // namespace quirn

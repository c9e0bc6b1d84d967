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

// The bell and shelf batches and the gain computers call these lanes only on CPUs that report AVX2; the standard
// headers the lane formulas use come before the switch too. The lanes give the bits of the single design.
QUIRN_BUILD_FOR ("avx2")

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
// Four floats and masks for the gain computers.
using FourFloats = float __attribute__ ((vector_size (16)));
using FourInts = std::int32_t __attribute__ ((vector_size (16)));
} // namespace

void computeDynamicGainLanesAvx2 (DynamicGainLanes& lanes, int count)
{
    computeGainLanes<FourFloats, FourInts, FourDoubles, FourWords> (lanes, count);
}

void glideExponentialsAvx2 (GlideExponentials& lanes, int count)
{
    glideExponentialGroups<FourDoubleLane> (lanes, count);
}

void designBellLanesAvx2 (BellLanes& bells, int count, double sampleRate)
{
    designBellGroups<FourDoubleLane> (bells, count, sampleRate);
}

void designShelfLanesAvx2 (ShelfLanes& shelves, int count, double sampleRate)
{
    designShelfGroups<FourDoubleLane, TwoDoubleLane> (shelves, 0, count, sampleRate);
}

void finishShelfLanesAvx2 (ShelfLanes& shelves, int count, const ShelfMatchGrid* grid)
{
    finishShelfGroups<FourDoubleLane, TwoDoubleLane> (shelves, 0, count, grid);
}

} // namespace quirn

QUIRN_END_BUILD_FOR

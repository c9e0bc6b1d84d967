/*
 * Builds the SSE2 lane functions for bell, shelf and glide-exponential design by instantiating the
 * shared group templates with TwoDoubleLane alone, so each group handles two lanes. Unlike the AVX
 * files, it has no dynamic-gain function and no instruction-set switch, since every x86-64 CPU
 * runs SSE2.
 */
#include "equalizer/engine/BellLanes.h"
#include "equalizer/engine/GlideExponentials.h"
#include "equalizer/engine/ShelfLanes.h"
#include "equalizer/engine/ShelfMatchGrid.h"

#include "equalizer/engine/MatchedLanes.h"
#include "equalizer/engine/GlideExponentialLanes.h"
#include "equalizer/engine/ShelfGroups.h"
#include "equalizer/engine/TwoDoubleLane.h"

namespace quirn
{

void glideExponentialsSse2 (GlideExponentials& lanes, int count)
{
    glideExponentialGroups<TwoDoubleLane> (lanes, count);
}

void designBellLanesSse2 (BellLanes& bells, int count, double sampleRate)
{
    designBellGroups<TwoDoubleLane> (bells, count, sampleRate);
}

void designShelfLanesSse2 (ShelfLanes& shelves, int count, double sampleRate)
{
    designShelfGroups<TwoDoubleLane> (shelves, 0, count, sampleRate);
}

void finishShelfLanesSse2 (ShelfLanes& shelves, int count, const ShelfMatchGrid* grid)
{
    finishShelfGroups<TwoDoubleLane> (shelves, 0, count, grid);
}

} // namespace quirn

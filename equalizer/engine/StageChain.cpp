/*
 * Builds and adjusts a StageChain's stages outside its inline writers: pass-through stages,
 * per-lane wet mixing, the ramp position, and glides over grid cells. Call cellGlidesFit to check
 * capacity before beginCellGlides, which pads each cell's stages with identity glides up to a
 * whole quad. glideByCells then points the chain at those glides and marks every stage as gliding
 * cell by cell from ramp position 0.
 */
#include "equalizer/engine/StageChain.h"

namespace quirn
{

using stageLanes::setGlide;

void appendIdentityStage (StageChain& chain) { appendStage (chain, {}, false, false); }

void mixStage (StageChain& chain, int index, float wetStart, float wetChange, bool left, bool right)
{
    for (int lane = 0; lane < 2; ++lane)
    {
        if (! stageLanes::laneFlagged (lane, left, right))
            continue;
        chain.wetStart[index][lane] = wetStart;
        chain.wetChange[index][lane] = wetChange;
        // All bits set (-1) mark this lane's output as mixed with its input.
        chain.mixLanes[index][lane] = -1;
    }
    chain.motion[index] |= stageMixes;
}

void setRampPosition (StageChain& chain, int position, int length)
{
    // For example, position 3 with length 32 gives origin 4 and scale 1/32, so frame 0 sits at r =
    // 4/32.
    chain.rampOrigin = position + 1.0;
    chain.rampScale = 1.0 / length;
}

namespace
{
// Stages of a chain rounded up to whole quads, as the kernels run them.
int quadsOf (int stages) { return (stages + 3) / 4 * 4; }
} // namespace

bool cellGlidesFit (int cells, int stages)
{
    return cells <= CellGlides::maxCells && quadsOf (stages) <= CellGlides::maxStages;
}

void beginCellGlides (CellGlides& glides, int cells, int stages)
{
    const BiquadSection identity;
    glides.cells = cells;
    for (int cell = 0; cell < cells; ++cell)
        for (int k = stages; k < quadsOf (stages); ++k)
            setGlide (glides.byCell[cell], k, identity, identity, true, true);
}

BiquadSection cellGlideStart (const CellGlides& glides, int cell, int stage, int lane)
{
    const auto& g = glides.byCell[cell];
    return { g.b0[stage][lane], g.b1[stage][lane], g.b2[stage][lane], g.a1[stage][lane], g.a2[stage][lane] };
}

void glideByCells (StageChain& chain, const CellGlides& glides, int length)
{
    chain.cellGlides = &glides;
    setRampPosition (chain, 0, length);
    for (int k = 0; k < chain.count; ++k)
        chain.motion[k] = stageGlides | stageCells;
}

} // namespace quirn

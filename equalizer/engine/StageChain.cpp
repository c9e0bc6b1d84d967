#include "equalizer/engine/StageChain.h"

#include <initializer_list>

namespace quirn
{

namespace
{
using stageLanes::setGlide;
using stageLanes::setStarts;
using stageLanes::storePair;

void setNoChanges (StageChain& chain, int index)
{
    for (auto* change : { chain.db0, chain.db1, chain.db2, chain.da1, chain.da2 })
        storePair (change[index], 0.0, 0.0);
}

// A new stage at the chain's end with the states of stage in the lanes flagged (zero in the
// others), neither mixed nor tapped; the caller sets its coefficients.
int appendLanes (StageChain& chain, const CascadeStage& stage, bool left, bool right)
{
    const int index = chain.count++;
    storePair (chain.state1[index], left ? stage.state1[0] : 0.0, right ? stage.state1[1] : 0.0);
    storePair (chain.state2[index], left ? stage.state2[0] : 0.0, right ? stage.state2[1] : 0.0);
    storePair (chain.wetStart[index], 1.0f, 1.0f);
    storePair (chain.wetChange[index], 0.0f, 0.0f);
    storePair (chain.mixLanes[index], 0, 0);
    chain.taps[index] = nullptr;
    chain.tapStrides[index] = 2;
    chain.motion[index] = 0;
    return index;
}

bool laneFlagged (int lane, bool left, bool right) { return lane == 0 ? left : right; }

} // namespace

void appendStage (StageChain& chain, const CascadeStage& stage, bool left, bool right)
{
    const BiquadSection identity;
    const int index = appendLanes (chain, stage, left, right);
    setStarts (chain, index, left ? stage.coefficients : identity, right ? stage.coefficients : identity);
    setNoChanges (chain, index);
}

void appendGlidingStage (StageChain& chain, const CascadeStage& stage, const BiquadSection& from,
                         const BiquadSection& to, bool left, bool right)
{
    const int index = appendLanes (chain, stage, left, right);
    setGlide (chain, index, from, to, left, right);
    chain.motion[index] = stageGlides;
}

void appendIdentityStage (StageChain& chain) { appendStage (chain, {}, false, false); }

void mixLastStage (StageChain& chain, float wetStart, float wetChange, bool left, bool right)
{
    const int index = chain.count - 1;
    for (int lane = 0; lane < 2; ++lane)
    {
        if (! laneFlagged (lane, left, right))
            continue;
        chain.wetStart[index][lane] = wetStart;
        chain.wetChange[index][lane] = wetChange;
        chain.mixLanes[index][lane] = -1;
    }
    chain.motion[index] |= stageMixes;
}

void tapLastStage (StageChain& chain, float* frames, int stride)
{
    chain.taps[chain.count - 1] = frames;
    chain.tapStrides[chain.count - 1] = stride;
    chain.motion[chain.count - 1] |= stageTapped;
}

void setRampPosition (StageChain& chain, int position, int length)
{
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

void storeStageStates (const StageChain& chain, int index, CascadeStage& stage, bool left, bool right)
{
    for (int lane = 0; lane < 2; ++lane)
    {
        if (laneFlagged (lane, left, right))
        {
            stage.state1[lane] = chain.state1[index][lane];
            stage.state2[lane] = chain.state2[index][lane];
        }
    }
}

} // namespace quirn

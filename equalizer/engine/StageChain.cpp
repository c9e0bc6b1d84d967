#include "equalizer/engine/StageChain.h"

namespace quirn
{

namespace
{
void setLane (StageChain& chain, int index, int lane, const BiquadSection& c, double s1, double s2)
{
    chain.b0[index][lane] = c.b0;
    chain.b1[index][lane] = c.b1;
    chain.b2[index][lane] = c.b2;
    chain.a1[index][lane] = c.a1;
    chain.a2[index][lane] = c.a2;
    chain.state1[index][lane] = s1;
    chain.state2[index][lane] = s2;
    chain.db0[index][lane] = chain.db1[index][lane] = chain.db2[index][lane] = 0.0;
    chain.da1[index][lane] = chain.da2[index][lane] = 0.0;
    chain.wetStart[index][lane] = 1.0f;
    chain.wetChange[index][lane] = 0.0f;
    chain.mixLanes[index][lane] = 0;
}

int appendEmpty (StageChain& chain)
{
    const int index = chain.count++;
    chain.taps[index] = nullptr;
    chain.tapStrides[index] = 2;
    chain.motion[index] = 0;
    return index;
}

bool laneFlagged (int lane, bool left, bool right) { return lane == 0 ? left : right; }

// Stage index of a chain or of a cell's glides glides from `from` at r = 0 to `to` at r = 1 in the lane.
template <typename Glides>
void setGlide (Glides& g, int index, int lane, const BiquadSection& from, const BiquadSection& to)
{
    g.b0[index][lane] = from.b0;
    g.b1[index][lane] = from.b1;
    g.b2[index][lane] = from.b2;
    g.a1[index][lane] = from.a1;
    g.a2[index][lane] = from.a2;
    g.db0[index][lane] = to.b0 - from.b0;
    g.db1[index][lane] = to.b1 - from.b1;
    g.db2[index][lane] = to.b2 - from.b2;
    g.da1[index][lane] = to.a1 - from.a1;
    g.da2[index][lane] = to.a2 - from.a2;
}
} // namespace

void appendStage (StageChain& chain, const CascadeStage& stage, bool left, bool right)
{
    const BiquadSection identity;
    const int index = appendEmpty (chain);
    for (int lane = 0; lane < 2; ++lane)
    {
        if (laneFlagged (lane, left, right))
            setLane (chain, index, lane, stage.coefficients, stage.state1[lane], stage.state2[lane]);
        else
            setLane (chain, index, lane, identity, 0.0, 0.0);
    }
}

void appendGlidingStage (StageChain& chain, const CascadeStage& stage, const BiquadSection& from,
                         const BiquadSection& to, bool left, bool right)
{
    const BiquadSection identity;
    const int index = appendEmpty (chain);
    for (int lane = 0; lane < 2; ++lane)
    {
        if (! laneFlagged (lane, left, right))
        {
            setLane (chain, index, lane, identity, 0.0, 0.0);
            continue;
        }
        setGlide (chain, index, lane, from, to);
        chain.state1[index][lane] = stage.state1[lane];
        chain.state2[index][lane] = stage.state2[lane];
        chain.wetStart[index][lane] = 1.0f;
        chain.wetChange[index][lane] = 0.0f;
        chain.mixLanes[index][lane] = 0;
    }
    chain.motion[index] = stageGlides;
}

void appendIdentityStage (StageChain& chain)
{
    const BiquadSection identity;
    const int index = appendEmpty (chain);
    for (int lane = 0; lane < 2; ++lane)
        setLane (chain, index, lane, identity, 0.0, 0.0);
}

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
            for (int lane = 0; lane < 2; ++lane)
                setGlide (glides.byCell[cell], k, lane, identity, identity);
}

void setCellGlide (CellGlides& glides, int cell, int stage, const BiquadSection& from, const BiquadSection& to,
                   bool left, bool right)
{
    const BiquadSection identity;
    for (int lane = 0; lane < 2; ++lane)
    {
        if (laneFlagged (lane, left, right))
            setGlide (glides.byCell[cell], stage, lane, from, to);
        else
            setGlide (glides.byCell[cell], stage, lane, identity, identity);
    }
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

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
}
} // namespace

void appendStage (StageChain& chain, const CascadeStage& stage, bool left, bool right)
{
    const BiquadSection identity;
    const int index = chain.count++;
    for (int lane = 0; lane < 2; ++lane)
    {
        if (lane == 0 ? left : right)
            setLane (chain, index, lane, stage.coefficients, stage.state1[lane], stage.state2[lane]);
        else
            setLane (chain, index, lane, identity, 0.0, 0.0);
    }
}

void appendIdentityStage (StageChain& chain)
{
    const BiquadSection identity;
    const int index = chain.count++;
    for (int lane = 0; lane < 2; ++lane)
        setLane (chain, index, lane, identity, 0.0, 0.0);
}

void storeStageStates (const StageChain& chain, int index, CascadeStage& stage, bool left, bool right)
{
    for (int lane = 0; lane < 2; ++lane)
    {
        if (lane == 0 ? left : right)
        {
            stage.state1[lane] = chain.state1[index][lane];
            stage.state2[lane] = chain.state2[index][lane];
        }
    }
}

} // namespace quirn

/*
 * Zeroes both channels' states in all stages, including those past count, and leaves every stage's
 * coefficients unchanged.
 */
#include "equalizer/engine/BiquadCascade.h"

namespace quirn
{

void clearCascadeStates (BiquadCascade& cascade)
{
    for (auto& stage : cascade.stages)
    {
        stage.state1[0] = stage.state1[1] = 0.0;
        stage.state2[0] = stage.state2[1] = 0.0;
    }
}

} // namespace quirn

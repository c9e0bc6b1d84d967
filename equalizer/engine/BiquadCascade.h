#pragma once

#include "equalizer/engine/CascadeStage.h"

namespace quirn
{

// The running form of a CoefficientSet: up to eight stages in signal order.
struct BiquadCascade
{
    CascadeStage stages[CoefficientSet::maxSections];
    int count = 0;
};

// Clears every stage's states; the coefficients stay.
void clearCascadeStates (BiquadCascade& cascade);

// Filters one sample of one channel through the stages in use.
inline float runCascade (BiquadCascade& cascade, int channel, float input)
{
    for (int k = 0; k < cascade.count; ++k)
        input = runStage (cascade.stages[k], channel, input);
    return input;
}

} // namespace quirn

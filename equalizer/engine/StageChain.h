#pragma once

#include "equalizer/engine/CascadeStage.h"

namespace quirn
{

// Biquad stages of several bands in series, laid out for the SIMD kernels: for every
// stage the coefficients and states of both channels side by side, stage after stage,
// so that one load gives a stage's channel pair, or those of two or four neighbouring stages.
struct StageChain
{
    // Sixteen bands of eight sections, plus room for the padding stages of a kernel.
    static constexpr int capacity = 16 * CoefficientSet::maxSections + 3;

    alignas (64) double b0[capacity][2];
    alignas (64) double b1[capacity][2];
    alignas (64) double b2[capacity][2];
    alignas (64) double a1[capacity][2];
    alignas (64) double a2[capacity][2];
    alignas (64) double state1[capacity][2];
    alignas (64) double state2[capacity][2];
    int count = 0;
};

// Appends a stage; a channel whose flag is false passes unchanged (identity coefficients
// and zero states for that channel).
void appendStage (StageChain& chain, const CascadeStage& stage, bool left, bool right);

// Appends a pass-through stage with zero states.
void appendIdentityStage (StageChain& chain);

// Copies the states of chain stage index back into stage for the channels flagged.
void storeStageStates (const StageChain& chain, int index, CascadeStage& stage, bool left, bool right);

} // namespace quirn

#pragma once

#include "equalizer/engine/CoefficientSet.h"

namespace quirn
{

// One running biquad section: its coefficients and the transposed direct form II states
// of both channels (index 0 left, 1 right).
struct CascadeStage
{
    BiquadSection coefficients;
    double state1[2] {};
    double state2[2] {};
};

// Filters one sample of one channel through the stage in double precision and hands the
// result on in single precision, as the next stage or the buffer takes it.
inline float runStage (CascadeStage& stage, int channel, float input)
{
    const auto& c = stage.coefficients;
    const double x = input;
    const double y = c.b0 * x + stage.state1[channel];
    stage.state1[channel] = c.b1 * x - c.a1 * y + stage.state2[channel];
    stage.state2[channel] = c.b2 * x - c.a2 * y;
    return static_cast<float> (y);
}

} // namespace quirn

/*
 * Tunes and clears the two-channel state-variable filter that stepSvf runs. designSvf prewarps the
 * frequency, capped at 0.49 of the sample rate, into g and takes damping k as 1/Q, with Q held at
 * 0.01 or more. The mode then picks the output weights.
 */
#include "equalizer/engine/Svf.h"

#include <algorithm>
#include <cmath>

namespace quirn
{

void designSvf (Svf& svf, int mode, float frequency, float q)
{
    constexpr float pi = 3.14159265358979f;
    const auto fs = static_cast<float> (svf.sampleRate);
    const float g = std::tan (std::min (0.49f * fs, frequency) * pi / fs);
    const float k = 1.0f / std::max (0.01f, q);

    auto& c = svf.coefficients;
    if (mode == svfLowPass)
    {
        c.m0 = 0.0f; c.m1 = 0.0f; c.m2 = 1.0f;
    }
    else if (mode == svfHighPass)
    {
        // The high-pass is the input less k times the band output, less the low output.
        c.m0 = 1.0f; c.m1 = -k; c.m2 = -1.0f;
    }
    else
    {
        c.m0 = 0.0f; c.m1 = k; c.m2 = 0.0f;
    }
    c.a1 = 1.0f / (1.0f + g * (g + k));
    c.a2 = g * c.a1;
    c.a3 = g * c.a2;
}

void resetSvf (Svf& svf)
{
    for (int channel = 0; channel < 2; ++channel)
    {
        svf.state1[channel] = 0.0f;
        svf.state2[channel] = 0.0f;
    }
}

} // namespace quirn

#pragma once

namespace quirn
{

// Response chosen by designSvf: which of the filter's outputs is mixed to the result.
enum SvfMode : int
{
    svfLowPass = 0,
    svfHighPass = 1,
    svfBandPass = 2
};

// Integrator gains (a1..a3) and output weights (m0 on the input, m1 band, m2 low).
struct SvfCoefficients
{
    float a1 = 1.0f, a2 = 0.0f, a3 = 0.0f;
    float m0 = 1.0f, m1 = 0.0f, m2 = 0.0f;
};

// Topology-preserving state-variable filter for two channels, single precision.
// It starts as a pass-through at 44.1 kHz; band detectors and the listen filter use it.
struct Svf
{
    double sampleRate = 44100.0;
    SvfCoefficients coefficients;
    float state1[2] {};
    float state2[2] {};
};

// Tunes the filter to mode (an SvfMode; anything else is band-pass) at frequency f (Hz)
// and Q, for its own sample rate. The band-pass has 0 dB at its centre.
void designSvf (Svf& svf, int mode, float frequency, float q);

// Clears both channels' states; the coefficients stay.
void resetSvf (Svf& svf);

// Advances channel 0 or 1 by one input sample and returns the filter's output.
inline float stepSvf (Svf& svf, int channel, float input)
{
    const auto& c = svf.coefficients;
    float& s1 = svf.state1[channel];
    float& s2 = svf.state2[channel];
    const float e = input - s2;
    const float band = c.a1 * s1 + c.a2 * e;
    const float low = s2 + c.a2 * s1 + c.a3 * e;
    s1 = 2.0f * band - s1;
    s2 = 2.0f * low - s2;
    return c.m0 * input + c.m1 * band + c.m2 * low;
}

} // namespace quirn

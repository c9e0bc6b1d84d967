/*
 * Tests the state-variable filter helpers designSvf, stepSvf and resetSvf. Measured steady-state
 * sine gains in each mode must match the prewarped analog prototype within 0.02 dB. The remaining
 * tests cover a fresh filter at 44100 Hz passing samples through unchanged, the clamping of
 * frequency and Q, separate state per channel, and reset clearing states but not coefficients.
 */
#include "equalizer/engine/Svf.h"
#include "SignalConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace
{
using namespace quirn;

using quirn::testing::pi;

// Steady-state gain in dB of channel 0 for a sine at probe Hz, after a second to settle.
double measuredGainDb (Svf& svf, double probe)
{
    // The reset stops state left over from an earlier probe from colouring this one.
    resetSvf (svf);
    // One second of samples lets the filter settle, then half a second is measured. Summed squares
    // over many whole cycles give the power ratio.
    const int settle = static_cast<int> (svf.sampleRate);
    const int measure = static_cast<int> (svf.sampleRate / 2);
    double inputPower = 0.0, outputPower = 0.0;
    for (int n = 0; n < settle + measure; ++n)
    {
        const auto x = static_cast<float> (std::sin (2.0 * pi * probe * n / svf.sampleRate));
        const float y = stepSvf (svf, 0, x);
        if (n >= settle)
        {
            inputPower += double (x) * x;
            outputPower += double (y) * y;
        }
    }
    // 10 log10 of a power ratio equals 20 log10 of the amplitude ratio.
    return 10.0 * std::log10 (outputPower / inputPower);
}

// The analog prototype after the bilinear transform prewarped at the design frequency.
double expectedGainDb (int mode, double frequency, double q, double probe, double fs)
{
    const double x = std::tan (pi * probe / fs) / std::tan (pi * frequency / fs);
    const std::complex<double> s (0.0, x);
    // k is the damping 1/Q. At the corner, where s = j, the denominator is jk. Band-pass kjs / jk
    // then gives exactly 0 dB, and low-pass gives |1/(jk)| = Q, so 0.7071 gives −3 dB.
    const double k = 1.0 / q;
    const auto denominator = s * s + k * s + 1.0;
    // Any mode other than low-pass or high-pass is evaluated as band-pass.
    const std::complex<double> numerator = mode == svfLowPass ? std::complex<double> (1.0)
                                         : mode == svfHighPass ? s * s
                                                               : k * s;
    return 20.0 * std::log10 (std::abs (numerator / denominator));
}

struct ResponseCase
{
    const char* name;
    int mode;
    float frequency, q;
    double probe, sampleRate;
};

class SvfResponse : public ::testing::TestWithParam<ResponseCase> {};

TEST_P (SvfResponse, FollowsThePrewarpedPrototype)
{
    const auto& c = GetParam();
    Svf svf;
    svf.sampleRate = c.sampleRate;
    designSvf (svf, c.mode, c.frequency, c.q);
    const double expected = expectedGainDb (c.mode, c.frequency, c.q, c.probe, c.sampleRate);
    EXPECT_NEAR (measuredGainDb (svf, c.probe), expected, 0.02)
        << c.name << ": mode " << c.mode << " at " << c.frequency << " Hz, Q " << c.q
        << ", probed at " << c.probe << " Hz, expected " << expected << " dB";
}

// The cases probe each mode at its corner, and the low-pass and high-pass modes also in their stop
// bands. Further cases cover the low-pass pass band, an octave above a narrow band-pass and an
// octave below a wide one.
INSTANTIATE_TEST_SUITE_P (Modes, SvfResponse, ::testing::Values (
    ResponseCase { "LowPassAtCorner", svfLowPass, 1000.0f, 0.7071f, 1000.0, 48000.0 },
    ResponseCase { "LowPassPassband", svfLowPass, 1000.0f, 0.7071f, 100.0, 48000.0 },
    ResponseCase { "LowPassStopband", svfLowPass, 1000.0f, 0.7071f, 8000.0, 48000.0 },
    ResponseCase { "HighPassAtCorner", svfHighPass, 2000.0f, 0.7071f, 2000.0, 44100.0 },
    ResponseCase { "HighPassStopband", svfHighPass, 2000.0f, 0.7071f, 250.0, 44100.0 },
    ResponseCase { "BandPassUnityAtCentre", svfBandPass, 500.0f, 4.0f, 500.0, 96000.0 },
    ResponseCase { "BandPassOctaveAbove", svfBandPass, 500.0f, 4.0f, 1000.0, 96000.0 },
    ResponseCase { "BandPassWideOctaveBelow", svfBandPass, 3000.0f, 0.5f, 1500.0, 48000.0 }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST (Svf, StartsAsPassThroughAt44100)
{
    Svf svf;
    EXPECT_EQ (svf.sampleRate, 44100.0);
    for (float x : { 0.5f, -0.25f, 1.0f })
        EXPECT_EQ (stepSvf (svf, 0, x), x) << "a fresh filter passes " << x << " unchanged";
}

TEST (Svf, ClampsFrequencyAndQ)
{
    Svf clamped, limit;
    clamped.sampleRate = limit.sampleRate = 48000.0;
    // The 30 kHz request lies above the 24 kHz Nyquist, and Q 0.001 lies below the floor. The
    // clamped design must equal one asked for at 0.49 fs with Q 0.01. The comparison uses FLOAT_EQ
    // because 0.49f × 48000 is itself rounded.
    designSvf (clamped, svfBandPass, 30000.0f, 0.001f);
    designSvf (limit, svfBandPass, 0.49f * 48000.0f, 0.01f);
    EXPECT_FLOAT_EQ (clamped.coefficients.a1, limit.coefficients.a1) << "frequency limited to 0.49 fs, Q to 0.01";
    EXPECT_FLOAT_EQ (clamped.coefficients.a3, limit.coefficients.a3);
    EXPECT_FLOAT_EQ (clamped.coefficients.m1, limit.coefficients.m1);
}

TEST (Svf, ChannelsKeepTheirOwnStatesAndResetKeepsCoefficients)
{
    Svf svf;
    svf.sampleRate = 48000.0;
    designSvf (svf, svfLowPass, 100.0f, 0.7071f);
    // Channel 1 is fed a step of 1.0 for 64 samples while channel 0 sees nothing.
    for (int n = 0; n < 64; ++n)
        stepSvf (svf, 1, 1.0f);
    EXPECT_EQ (svf.state1[0], 0.0f) << "driving channel 1 leaves channel 0 at rest";
    EXPECT_NE (svf.state2[1], 0.0f);

    const auto before = svf.coefficients;
    resetSvf (svf);
    EXPECT_EQ (svf.state1[1], 0.0f);
    EXPECT_EQ (svf.state2[1], 0.0f);
    EXPECT_EQ (svf.coefficients.a1, before.a1) << "reset clears states only";
    EXPECT_EQ (svf.coefficients.m2, before.m2);
}
} // namespace

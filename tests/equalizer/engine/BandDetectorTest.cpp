/*
 * Checks the per-band level detector. designBandDetector shapes an Svf around a band's region
 * according to its type. runBandDetector feeds it the channel or mix that the placement picks and
 * follows the output with attack and release coefficients from makeDetectorBallistics.
 * typeHasDynamics tells which band types get a detector. Each level is the settled envelope peak
 * divided by that of an unfiltered unit tone, so the follower's own ripple cancels.
 */
#include "equalizer/engine/BandDetector.h"
#include "equalizer/engine/DetectorBallistics.h"
#include "SignalConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using namespace quirn;

using quirn::testing::pi;
using quirn::testing::fs;

std::vector<float> tone (double frequency, float amplitude, int samples)
{
    std::vector<float> out (static_cast<size_t> (samples));
    for (int n = 0; n < samples; ++n)
        out[static_cast<size_t> (n)] = amplitude * static_cast<float> (std::sin (2.0 * pi * frequency * n / fs));
    return out;
}

// Highest envelope over the last 0.1 s of left/right through a detector with the Auto
// ballistics of a band at frequency: the follower ripples with the tone, so its peaks are read.
float settledEnvelope (Svf detector, float frequency, int placement,
                       const std::vector<float>& left, const std::vector<float>& right, bool stereoInput)
{
    // Attack and release of 0 select the Auto ballistics, which here depend only on the band
    // frequency and the rate.
    const auto b = makeDetectorBallistics (0.0f, 0.0f, frequency, static_cast<float> (fs));
    float envelope = 0.0f, highest = 0.0f;
    // Only the last fs / 10 samples count, after the filter and follower have settled; the input
    // must be longer than that.
    const size_t lastPart = left.size() - static_cast<size_t> (fs / 10);
    for (size_t start = 0; start < left.size(); ++start)
    {
        // One sample per call lets the envelope be read after every input sample. The right
        // channel is passed only for a stereo input, and nullptr otherwise.
        runBandDetector (detector, envelope, b.attackCoefficient, b.releaseCoefficient, placement,
                         left.data() + start, stereoInput ? right.data() + start : nullptr, 1, stereoInput);
        if (start >= lastPart)
            highest = std::max (highest, envelope);
    }
    return highest;
}

struct DetectorCase
{
    const char* name;
    int type;
    float bandFrequency;
    double toneFrequency;
    int placement;
    float leftAmplitude, rightAmplitude;
    bool stereoInput;
    float relativeLevel, tolerance;
};

class BandDetector : public ::testing::TestWithParam<DetectorCase> {};

TEST_P (BandDetector, FollowsThePeakOfItsRegionAndPlacement)
{
    const auto& c = GetParam();
    const int samples = static_cast<int> (fs / 2);
    const auto left = tone (c.toneFrequency, c.leftAmplitude, samples);
    const auto right = tone (c.toneFrequency, c.rightAmplitude, samples);
    Svf detector;
    detector.sampleRate = fs;
    designBandDetector (detector, c.type, c.bandFrequency, 1.0f);

    // The follower's ripple scales every reading alike: a unit tone without a filter is the yardstick.
    const auto unit = tone (c.toneFrequency, 1.0f, samples);
    // The yardstick uses the same band frequency, and so the same ballistics, which leaves the
    // ratio to show only the filter and the placement.
    const float yardstick = settledEnvelope (Svf {}, c.bandFrequency, 0, unit, unit, false);
    // Expected levels follow from the amplitudes. Mid reads (0.1 + 0.4) / 2 = 0.25, Side reads
    // (0.5 - (-0.1)) / 2 = 0.3, Stereo takes the louder 0.4, and a mono input ignores placement
    // and reads 0.3.
    EXPECT_NEAR (settledEnvelope (detector, c.bandFrequency, c.placement, left, right, c.stereoInput) / yardstick,
                 c.relativeLevel, c.tolerance)
        << c.name << ": type " << c.type << " at " << c.bandFrequency << " Hz, tone " << c.toneFrequency
        << " Hz, placement " << c.placement << ", amplitudes " << c.leftAmplitude << "/" << c.rightAmplitude;
}

// Types: 0 Bell, 1 Low Shelf, 2 High Shelf. Placements: 0 Stereo, 1 Left, 2 Right, 3 Mid, 4 Side.
INSTANTIATE_TEST_SUITE_P (Regions, BandDetector, ::testing::Values (
    DetectorCase { "BellHearsItsCentre", 0, 1000.0f, 1000.0, 0, 0.5f, 0.5f, true, 0.5f, 0.01f },
    DetectorCase { "BellIgnoresFarTones", 0, 1000.0f, 100.0, 0, 0.5f, 0.5f, true, 0.05f, 0.01f },
    DetectorCase { "LowShelfHearsLows", 1, 1000.0f, 50.0, 0, 0.5f, 0.5f, true, 0.5f, 0.02f },
    DetectorCase { "LowShelfIgnoresHighs", 1, 1000.0f, 16000.0, 0, 0.5f, 0.5f, true, 0.0f, 0.01f },
    DetectorCase { "HighShelfHearsHighs", 2, 1000.0f, 12000.0, 0, 0.5f, 0.5f, true, 0.5f, 0.02f },
    DetectorCase { "StereoTakesTheLouderSide", 0, 1000.0f, 1000.0, 0, 0.1f, 0.4f, true, 0.4f, 0.01f },
    DetectorCase { "LeftHearsOnlyLeft", 0, 1000.0f, 1000.0, 1, 0.1f, 0.4f, true, 0.1f, 0.005f },
    DetectorCase { "RightHearsOnlyRight", 0, 1000.0f, 1000.0, 2, 0.1f, 0.4f, true, 0.4f, 0.01f },
    DetectorCase { "MidHearsTheSum", 0, 1000.0f, 1000.0, 3, 0.1f, 0.4f, true, 0.25f, 0.01f },
    DetectorCase { "SideIsDeafToCentredSound", 0, 1000.0f, 1000.0, 4, 0.3f, 0.3f, true, 0.0f, 1.0e-6f },
    DetectorCase { "SideHearsTheDifference", 0, 1000.0f, 1000.0, 4, 0.5f, -0.1f, true, 0.3f, 0.01f },
    DetectorCase { "MonoIgnoresPlacement", 0, 1000.0f, 1000.0, 4, 0.3f, 0.0f, false, 0.3f, 0.01f }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST (BandDetector, DesignHoldsItsFrequencyBelowNearNyquist)
{
    Svf high, limit;
    high.sampleRate = limit.sampleRate = fs;
    // 30 kHz and Q 20 are beyond the detector's limits. The design must equal a band pass at 0.45
    // fs with Q 8, and matching both a1 and m1 shows that frequency and Q were both held.
    designBandDetector (high, 0, 30000.0f, 20.0f);
    designSvf (limit, svfBandPass, 0.45f * static_cast<float> (fs), 8.0f);
    EXPECT_FLOAT_EQ (high.coefficients.a1, limit.coefficients.a1) << "frequency held at 0.45 fs, Q at 8";
    EXPECT_FLOAT_EQ (high.coefficients.m1, limit.coefficients.m1);
}

TEST (BandDetector, OnlyBellsAndShelvesAreDynamic)
{
    // Types 0 to 2 (the bell and the two shelves) have dynamics; types 3 to 7 do not.
    const bool expected[] { true, true, true, false, false, false, false, false };
    for (int type = 0; type < 8; ++type)
        EXPECT_EQ (typeHasDynamics (type), expected[type]) << "type " << type;
}
} // namespace

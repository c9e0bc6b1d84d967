/*
 * Runs a BandRig with one dynamic bell and measures what it does to a steady 1 kHz tone. It checks
 * both the level change in the output and the offset the processor publishes in dynamicGainDb.
 * Parameters are set by name through set and setGlobal before process.
 */
#include "BandRig.h"
#include "SignalConstants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using quirn::testing::amplitudeAt;
using quirn::testing::BandRig;
using quirn::testing::sine;

using quirn::testing::fs;

struct MeasuredCase
{
    const char* name;
    float toneDb, gainScale, expectedDb, tolerance;
};

class DynamicBell : public ::testing::TestWithParam<MeasuredCase> {};

// A Bell at 1 kHz, Q 1, 0 dB, with a -6 dB range above a -30 dB threshold at 2 : 1, fed a
// steady tone at its frequency for a second.
TEST_P (DynamicBell, MovesTheToneAtItsFrequencyByTheRange)
{
    const auto& c = GetParam();
    BandRig rig (fs);
    rig.set (0, "on", 1.0f);
    rig.set (0, "freq", 1000.0f);
    rig.set (0, "dyn", -6.0f);
    rig.set (0, "thr", -30.0f);
    rig.setGlobal ("gainScale", c.gainScale);

    // Converts toneDb to linear amplitude, for example -10 dB to 0.316.
    const float amplitude = std::pow (10.0f, c.toneDb / 20.0f);
    const int length = static_cast<int> (fs);
    auto signal = sine (2, length, 1000.0, fs, amplitude);
    rig.process (signal);
    // amplitudeAt reads the 1 kHz amplitude of the second channel over the last quarter of the
    // second, after the detector has settled. Dividing by the input amplitude gives the band's
    // gain.
    const double measuredDb = 20.0 * std::log10 (amplitudeAt (signal[1], 1000.0, fs, length * 3 / 4, length) / amplitude);
    EXPECT_NEAR (measuredDb, c.expectedDb, c.tolerance)
        << c.name << ": a " << c.toneDb << " dB tone at 1 kHz, gain scale " << c.gainScale << " %";
    EXPECT_NEAR (rig.processor->dynamicGainDb[0].load(), c.expectedDb, c.tolerance) << c.name << ": published offset";
}

// gainScale is a percentage, so 50 halves the -6 dB range to -3 dB. The -50 dB tone sits 20 dB
// below the -30 dB threshold and is left alone.
INSTANTIATE_TEST_SUITE_P (Levels, DynamicBell, ::testing::Values (
    MeasuredCase { "ToneAboveThresholdIsLoweredByTheRange", -10.0f, 100.0f, -6.0f, 0.02f },
    MeasuredCase { "ToneBelowThresholdPassesUnchanged", -50.0f, 100.0f, 0.0f, 0.01f },
    MeasuredCase { "HalfScaleHalvesTheRange", -10.0f, 50.0f, -3.0f, 0.02f }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST (DynamicBand, PublishesNoOffsetWhileOff)
{
    BandRig rig (fs);
    rig.set (0, "on", 1.0f);
    rig.set (0, "freq", 1000.0f);
    rig.set (0, "dyn", -6.0f);
    auto loud = sine (2, 9600, 1000.0, fs);
    rig.process (loud);
    ASSERT_LT (rig.processor->dynamicGainDb[0].load(), -1.0f) << "a loud tone drives the dynamic bell";

    // The band is switched off after being driven, which checks that the published offset drops to
    // exactly 0 rather than holding its last value.
    rig.set (0, "on", 0.0f);
    loud = sine (2, 4800, 1000.0, fs);
    rig.process (loud);
    EXPECT_EQ (rig.processor->dynamicGainDb[0].load(), 0.0f) << "an off band publishes no offset";
}
} // namespace

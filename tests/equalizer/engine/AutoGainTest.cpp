/*
 * Drives the processor through BandRig with auto gain on and reads the gain it publishes in
 * autoGainDb. For bells this is the negative of their K-weighted average gain, held within ±18 dB.
 * A constant input shows the gain actually applied as it ramps back to 0 dB when auto gain is
 * switched off. Each test processes at least one block before reading the value.
 */
#include "BandRig.h"
#include "SignalConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using quirn::testing::BandRig;

using quirn::testing::fs;

struct BellSetting
{
    int slot;
    float gainDb;
    int placement;            // 0 Stereo, 4 Side
    float frequency = 1000.0f; // 0 keeps the band's default frequency
};

// All sixteen bands as bells of gainDb at their default frequencies, 40 Hz to 16 kHz.
std::vector<BellSetting> everyBand (float gainDb)
{
    std::vector<BellSetting> bells;
    for (int slot = 0; slot < 16; ++slot)
        bells.push_back ({ slot, gainDb, 0, 0.0f });
    return bells;
}

struct AutoGainCase
{
    const char* name;
    std::vector<BellSetting> bells;
    int channels;
    float expectedDb, tolerance;
};

class AutoGain : public ::testing::TestWithParam<AutoGainCase> {};

// Bells of Q 1: the auto gain compensates their K-weighted average gain.
TEST_P (AutoGain, CompensatesTheWeightedGain)
{
    const auto& c = GetParam();
    BandRig rig (fs, 2048, c.channels);
    rig.setGlobal ("autoGain", 1.0f);
    for (const auto& bell : c.bells)
    {
        rig.set (bell.slot, "on", 1.0f);
        if (bell.frequency > 0.0f)
            rig.set (bell.slot, "freq", bell.frequency);
        rig.set (bell.slot, "gain", bell.gainDb);
        rig.set (bell.slot, "stereo", static_cast<float> (bell.placement));
    }
    // The expected values hold on silence, so the estimate comes from the band settings and not
    // from the signal; one processed block is enough to produce it.
    std::vector<std::vector<float>> silence (static_cast<size_t> (c.channels), std::vector<float> (512));
    rig.process (silence);
    EXPECT_NEAR (rig.processor->autoGainDb.load(), c.expectedDb, c.tolerance)
        << c.name << ": " << c.bells.size() << " bells on a " << c.channels << "-channel input";
}

// The first two rows mirror the estimator test: a +6 dB bell averages 1.36 dB, so the auto gain is
// -1.36 dB. Sixteen bells of ±30 dB would need far more than 18 dB of compensation and land
// exactly on the clamp.
INSTANTIATE_TEST_SUITE_P (Bells, AutoGain, ::testing::Values (
    AutoGainCase { "BoostingBell", { { 0, 6.0f, 0 } }, 2, -1.36f, 0.01f },
    AutoGainCase { "CuttingBell", { { 0, -6.0f, 0 } }, 2, 0.79f, 0.01f },
    AutoGainCase { "NeverBelowMinus18", everyBand (30.0f), 2, -18.0f, 0.0f },
    AutoGainCase { "NeverAbovePlus18", everyBand (-30.0f), 2, 18.0f, 0.0f },
    AutoGainCase { "OnlySideBandsOnMonoIsZero", { { 0, 12.0f, 4 }, { 1, -6.0f, 4 } }, 1, 0.0f, 0.0f }),
    [] (const auto& row) { return std::string (row.param.name); });

// A +6 dB bell at 1 kHz; a bell passes DC unchanged, so a constant input shows the applied gain.
class AutoGainSwitch : public ::testing::Test
{
protected:
    AutoGainSwitch()
    {
        rig.setGlobal ("autoGain", 1.0f);
        rig.set (0, "on", 1.0f);
        rig.set (0, "freq", 1000.0f);
        rig.set (0, "gain", 6.0f);
    }

    std::vector<float> processConstant (int length)
    {
        std::vector<std::vector<float>> signal (2, std::vector<float> (static_cast<size_t> (length), 0.5f));
        rig.process (signal);
        return signal[0];
    }

    BandRig rig { fs };
};

TEST_F (AutoGainSwitch, OffReturnsTheGainToTheOutputValueOverEightyMilliseconds)
{
    auto out = processConstant (9600);
    // With 0.5 going in and the bell passing DC unchanged, 20 log10(out / 0.5) is the applied gain
    // in dB.
    EXPECT_NEAR (20.0 * std::log10 (out.back() / 0.5), -1.36, 0.01) << "auto gain applied";

    rig.setGlobal ("autoGain", 0.0f);
    out = processConstant (9600);
    const int ramp = static_cast<int> (0.08 * fs);
    // Halfway through the 0.08 * fs sample ramp the gain is -0.68 dB, half of -1.36 dB, so the
    // ramp moves linearly in decibels.
    EXPECT_NEAR (20.0 * std::log10 (out[static_cast<size_t> (ramp / 2)] / 0.5), -0.68, 0.02)
        << "halfway through 80 ms, halfway in dB";
    EXPECT_NEAR (out[static_cast<size_t> (ramp + 10)], 0.5f, 1.0e-5f) << "back at the output value of 0 dB";
    // Once switched off, the published estimate reads exactly 0 rather than the bell's
    // compensation.
    EXPECT_EQ (rig.processor->autoGainDb.load(), 0.0f);
}

TEST_F (AutoGainSwitch, FollowsASettingChangeAtTheNextBlock)
{
    processConstant (512);
    rig.set (0, "gain", -6.0f);
    processConstant (512);
    // The second block's estimate follows the new -6 dB gain, so a setting change is picked up
    // without any other trigger.
    EXPECT_NEAR (rig.processor->autoGainDb.load(), 0.79f, 0.01f) << "the changed bell is estimated again";
}
} // namespace

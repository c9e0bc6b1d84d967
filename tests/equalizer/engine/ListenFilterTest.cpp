/*
 * Tests the band listen feature. chooseListenSettings maps a band's type, scaled gain and Q to a
 * state-variable filter mode, a design Q, and whether the filter is fed from the dry input.
 * runListenFilter blends a buffer toward the filtered signal by a fixed step per sample. The table
 * shows cutting bands heard from the dry input and boosting ones from the output, with bell Q held
 * between 0.7 and 12 and shelves, tilt and band pass designed at 0.9.
 */
#include "equalizer/engine/ListenFilter.h"

#include <gtest/gtest.h>

namespace
{
using namespace quirn;

struct SettingsCase
{
    const char* name;
    int type;
    float scaledGainDb, q;
    int mode;
    float designQ;
    // Set for cutting bells and shelves, the notch and both cut filters, whose removed sound is
    // only present before processing.
    bool dryInput;
};

class ListenChoice : public ::testing::TestWithParam<SettingsCase> {};

TEST_P (ListenChoice, PlaysWhatTheBandAddsOrRemoves)
{
    const auto& c = GetParam();
    const auto s = chooseListenSettings (c.type, c.scaledGainDb, c.q);
    EXPECT_EQ (s.mode, c.mode) << c.name << ": mode for type " << c.type << " at " << c.scaledGainDb << " dB";
    EXPECT_FLOAT_EQ (s.q, c.designQ) << c.name << ": Q for band Q " << c.q;
    EXPECT_EQ (s.dryInput, c.dryInput) << c.name << ": fed by the dry input";
}

// Types: 0 Bell, 1 Low Shelf, 2 High Shelf, 3 Low Cut, 4 High Cut, 5 Notch, 6 Band Pass, 7 Tilt Shelf.
INSTANTIATE_TEST_SUITE_P (Types, ListenChoice, ::testing::Values (
    SettingsCase { "BoostingBellFromOutput", 0, 6.0f, 2.0f, svfBandPass, 2.0f, false },
    SettingsCase { "CuttingBellFromDryInput", 0, -6.0f, 2.0f, svfBandPass, 2.0f, true },
    SettingsCase { "BellQLimitedAbove", 0, 6.0f, 40.0f, svfBandPass, 12.0f, false },
    SettingsCase { "BellQLimitedBelow", 0, 6.0f, 0.1f, svfBandPass, 0.7f, false },
    SettingsCase { "FlatBellFromOutput", 0, 0.0f, 1.0f, svfBandPass, 1.0f, false },
    SettingsCase { "CuttingLowShelfFromDryInput", 1, -3.0f, 5.0f, svfBandPass, 0.9f, true },
    SettingsCase { "BoostingHighShelfFromOutput", 2, 3.0f, 5.0f, svfBandPass, 0.9f, false },
    SettingsCase { "LowCutPlaysTheLowsItRemoves", 3, 0.0f, 1.0f, svfLowPass, 0.7071f, true },
    SettingsCase { "HighCutPlaysTheHighsItRemoves", 4, 0.0f, 1.0f, svfHighPass, 0.7071f, true },
    SettingsCase { "NotchFromDryInput", 5, 0.0f, 20.0f, svfBandPass, 12.0f, true },
    SettingsCase { "BandPassFromOutput", 6, 0.0f, 5.0f, svfBandPass, 0.9f, false },
    SettingsCase { "TiltFromOutput", 7, -6.0f, 5.0f, svfBandPass, 0.9f, false }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST (ListenFilter, FadesInOverItsStepsAndBlendsTowardTheFilter)
{
    Svf passThrough; // a fresh filter passes its input: the blend shows the source clearly
    juce::AudioBuffer<float> buffer (2, 10), dry (2, 10);
    buffer.clear();
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (dry.getWritePointer (c), 1.0f, 10);

    // The mix starts at 0 and moves toward its target by the step once per sample.
    float mix = 0.0f;
    ListenSwitch none;
    // Target 1 with step 0.25. With the all-ones dry input through a pass-through filter, the
    // output at sample i equals the mix after i + 1 steps: 0.25, 0.5, 0.75, then 1 held.
    runListenFilter (passThrough, mix, 1.0f, 0.25f, buffer, 0, buffer.getNumSamples(), &dry, none, nullptr);
    const float expected[] { 0.25f, 0.5f, 0.75f, 1.0f, 1.0f };
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ (buffer.getSample (1, i), expected[i]) << "mix after " << i + 1 << " steps of 0.25";
    EXPECT_EQ (mix, 1.0f) << "the mix stops at its target";

    // Step 0.5 from 1 reaches 0 in two samples and stops there. No dry buffer is passed this time.
    runListenFilter (passThrough, mix, 0.0f, 0.5f, buffer, 0, buffer.getNumSamples(), nullptr, none, nullptr);
    EXPECT_EQ (mix, 0.0f) << "fades back out without passing zero";
}
} // namespace

/*
 * Checks that a steady +9 dB, 1 kHz bell on band 0 filters only the part of the signal its stereo
 * placement names. Each expected output comes from running the same designBand cascade offline
 * over the left, right, mid or side signal. Left and right are then rebuilt from mid and side. The
 * processor's output must stay within 1e-5 of those references, first with a stereo bus and then
 * with a mono bus.
 */
#include "BandRig.h"
#include "SignalConstants.h"
#include "equalizer/engine/BandDesign.h"
#include "equalizer/engine/BiquadCascade.h"


#include <gtest/gtest.h>

namespace
{
using namespace quirn;
using quirn::testing::BandRig;

using quirn::testing::fs;
// With BandRig's default block of 512, this length is processed in eight blocks.
constexpr int signalLength = 4096;

// Band 0 as a steady +9 dB bell at 1 kHz with the given placement.
BandRig& placeBell (BandRig& rig, int placement)
{
    rig.set (0, "on", 1.0f);
    rig.set (0, "gain", 9.0f);
    rig.set (0, "freq", 1000.0f);
    rig.set (0, "stereo", static_cast<float> (placement));
    // The reset makes the bell start at full strength on its settings, with no fade in or glide,
    // so the offline cascade, which has no ramp, can match it from the first sample.
    rig.processor->reset();
    return rig;
}

// The same bell filtered offline, one channel.
std::vector<float> filtered (std::vector<float> x)
{
    // placeBell sets no Q or slope, so the comparison holds only while the band's defaults equal
    // the Q of 1 and slope of 1 used here.
    const auto design = designBand (0, 1000.0f, 9.0f, 1.0f, 1, 0, fs);
    BiquadCascade cascade;
    for (int k = 0; k < design.count; ++k)
        cascade.stages[k].coefficients = design.sections[k];
    cascade.count = design.count;
    for (auto& sample : x)
        sample = runCascade (cascade, 0, sample);
    return x;
}

// Each side gets its own tone and level, 900 Hz at 0.4 on the left and 3 kHz at 0.3 on the right,
// so mid and side are both nonzero and a wrong routing shows in the output.
std::vector<std::vector<float>> twoTones()
{
    auto left = quirn::testing::sine (1, signalLength, 900.0, fs, 0.4f);
    auto right = quirn::testing::sine (1, signalLength, 3000.0, fs, 0.3f);
    return { left[0], right[0] };
}

void expectClose (const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    double peak = 0.0;
    for (size_t i = 0; i < actual.size(); ++i)
        peak = std::max (peak, std::abs (double (actual[i]) - expected[i]));
    // The largest absolute difference over all samples must stay under 1e-5.
    EXPECT_LT (peak, 1.0e-5) << what;
}

std::vector<float> combine (const std::vector<float>& a, const std::vector<float>& b, float sign)
{
    std::vector<float> out (a.size());
    for (size_t i = 0; i < a.size(); ++i)
        out[i] = a[i] + sign * b[i];
    return out;
}

// Mid is (L+R)/2 and side is (L−R)/2, so combine rebuilds the channels as L = mid + side and R =
// mid − side.
std::vector<float> half (const std::vector<float>& a, const std::vector<float>& b, float sign)
{
    std::vector<float> out (a.size());
    for (size_t i = 0; i < a.size(); ++i)
        out[i] = (a[i] + sign * b[i]) * 0.5f;
    return out;
}

TEST (BandRouting, StereoPlacementsFilterWhatTheyName)
{
    const auto input = twoTones();
    const auto mid = half (input[0], input[1], 1.0f), side = half (input[0], input[1], -1.0f);
    const struct { const char* name; int placement; std::vector<float> left, right; } rows[] {
        { "Stereo", 0, filtered (input[0]), filtered (input[1]) },
        { "Left", 1, filtered (input[0]), input[1] },
        { "Right", 2, input[0], filtered (input[1]) },
        { "Mid", 3, combine (filtered (mid), side, 1.0f), combine (filtered (mid), side, -1.0f) },
        { "Side", 4, combine (mid, filtered (side), 1.0f), combine (mid, filtered (side), -1.0f) },
    };
    for (const auto& row : rows)
    {
        BandRig rig (fs);
        placeBell (rig, row.placement);
        auto signal = input;
        rig.process (signal);
        expectClose (signal[0], row.left, row.name);
        expectClose (signal[1], row.right, row.name);
        // Left and Right placements must leave the other channel bit-identical, not just close
        // within the tolerance.
        if (row.placement == 1)
        {
            EXPECT_EQ (signal[1], input[1]) << "a Left band leaves the right channel untouched";
        }
        if (row.placement == 2)
        {
            EXPECT_EQ (signal[0], input[0]) << "a Right band leaves the left channel untouched";
        }
    }
}

// With one channel, mid is the whole input and side is zero. Stereo and Mid therefore filter the
// full signal and Side passes it unchanged. Left and Right are expected to give the mean of the
// filtered and dry signals; for example, a dry 0.4 filtered to 1.0 should come out as 0.7.
TEST (BandRouting, MonoInputFiltersSideNotAndLeftOrRightAtHalfStrength)
{
    const auto input = quirn::testing::sine (1, signalLength, 900.0, fs, 0.4f);
    const auto full = filtered (input[0]);
    const struct { const char* name; int placement; std::vector<float> expected; } rows[] {
        { "Stereo", 0, full },
        { "Mid", 3, full },
        { "Left", 1, half (full, input[0], 1.0f) },
        { "Right", 2, half (full, input[0], 1.0f) },
        { "Side", 4, input[0] },
    };
    for (const auto& row : rows)
    {
        // Passing one channel makes BandRig set a mono input and output layout.
        BandRig rig (fs, 2048, 1);
        placeBell (rig, row.placement);
        auto signal = input;
        rig.process (signal);
        expectClose (signal[0], row.expected, row.name);
        if (row.placement == 4)
        {
            EXPECT_EQ (signal[0], input[0]) << "a Side band leaves a mono signal untouched";
        }
    }
}

} // namespace

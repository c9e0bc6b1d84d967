#include "BandRig.h"
#include "SignalConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
using quirn::testing::amplitudeAt;
using quirn::testing::BandRig;
using quirn::testing::sine;

using quirn::testing::fs;
constexpr int toneLength = 24000;

// Types: 0 Bell, 4 High Cut.
struct ListenCase
{
    const char* name;
    int type;
    float gainDb, q;
    double probe;
    double expectedDb, tolerance;
};

class BandListen : public ::testing::TestWithParam<ListenCase> {};

// Band 3 at 2 kHz is listened to while a probe tone plays: the probe's level shows which
// signal (processed or dry) went through which listen filter.
TEST_P (BandListen, PlaysTheRegionTheBandWorksOn)
{
    const auto& c = GetParam();
    BandRig rig (fs);
    rig.set (2, "on", 1.0f);
    rig.set (2, "type", static_cast<float> (c.type));
    rig.set (2, "freq", 2000.0f);
    rig.set (2, "gain", c.gainDb);
    rig.set (2, "q", c.q);
    rig.processor->soloBand.store (2);

    auto signal = sine (2, toneLength, c.probe, fs, 0.25f);
    rig.process (signal);
    const double db = 20.0 * std::log10 (amplitudeAt (signal[0], c.probe, fs, toneLength / 2, toneLength) / 0.25);
    EXPECT_NEAR (db, c.expectedDb, c.tolerance) << c.name << ": probe at " << c.probe << " Hz";
}

INSTANTIATE_TEST_SUITE_P (Bands, BandListen, ::testing::Values (
    // The high cut removes the 8 kHz probe; listening plays it back from the dry input.
    ListenCase { "HighCutPlaysTheHighsItRemoves", 4, 0.0f, 0.7071f, 8000.0, -0.1, 0.15 },
    ListenCase { "HighCutListenIsAHighPass", 4, 0.0f, 0.7071f, 200.0, -40.0, 1.0 },
    // A boost is heard in the processed signal through the band's own band-pass.
    ListenCase { "BoostingBellPlaysTheBoostedCentre", 0, 6.0f, 2.0f, 2000.0, 6.0, 0.05 },
    ListenCase { "BoostingBellBandPassHasTheBandsQ", 0, 6.0f, 2.0f, 4000.0, -9.6, 0.3 },
    // A cut is heard from the dry input: the centre at full level.
    ListenCase { "CuttingBellPlaysWhatItRemoves", 0, -6.0f, 2.0f, 2000.0, 0.0, 0.05 }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST (BandListen, FadesOutOverFifteenMillisecondsWhenStopped)
{
    BandRig rig (fs);
    rig.set (0, "on", 1.0f);
    rig.set (0, "freq", 2000.0f);
    rig.processor->soloBand.store (0);
    auto signal = sine (2, 4800, 200.0, fs, 0.25f);
    rig.process (signal);
    ASSERT_LT (amplitudeAt (signal[0], 200.0, fs, 2400, 4800), 0.05) << "listening at 2 kHz hides a 200 Hz tone";

    rig.processor->soloBand.store (-1);
    signal = sine (2, 4800, 200.0, fs, 0.25f);
    rig.process (signal);
    const int fade = static_cast<int> (0.015 * fs);
    EXPECT_NEAR (amplitudeAt (signal[0], 200.0, fs, 2400, 4800), 0.25, 0.001)
        << "after 15 ms the 200 Hz tone is back at full level";
    EXPECT_LT (std::abs (signal[0][fade / 4]), 0.25f * 0.5f) << "a quarter of the way into the fade, still mostly filtered";
    EXPECT_EQ (rig.processor->listenedBand, -1) << "a finished fade forgets the band";
}

TEST (BandListen, AnOffBandIsNotListenedTo)
{
    BandRig rig (fs);
    rig.set (5, "freq", 2000.0f);
    rig.processor->soloBand.store (5);
    auto signal = sine (2, 4800, 200.0, fs, 0.25f);
    rig.process (signal);
    EXPECT_NEAR (amplitudeAt (signal[0], 200.0, fs, 2400, 4800), 0.25, 1.0e-4) << "band 6 is off: nothing to listen to";
}

// Largest change from one sample to the next in x[from, to).
float largestStep (const std::vector<float>& x, size_t from, size_t to)
{
    float step = 0.0f;
    for (size_t i = std::max<size_t> (from, 1); i < to; ++i)
        step = std::max (step, std::abs (x[i] - x[i - 1]));
    return step;
}

// Turns a band on as a bell (its default type).
void setBell (BandRig& rig, int band, float freq, float gainDb, float q)
{
    rig.set (band, "on", 1.0f);
    rig.set (band, "freq", freq);
    rig.set (band, "gain", gainDb);
    rig.set (band, "q", q);
}

struct SwitchCase
{
    const char* name;
    int toBand;
    float toGainDb;
};

class ListenSwitch : public ::testing::TestWithParam<SwitchCase> {};

// Bells at 1 and 1.2 kHz, +0.5 dB, with a 1.1 kHz tone; band 1 is listened to at full mix,
// then, at a block boundary, another band or the same one turned into a cut (now heard from
// the dry input): the output goes on without stepping further than the tone moves by itself.
TEST_P (ListenSwitch, GoesOnWithoutAStep)
{
    const auto& c = GetParam();
    BandRig rig (fs);
    setBell (rig, 0, 1000.0f, 0.5f, 2.0f);
    setBell (rig, 1, 1200.0f, 0.5f, 2.0f);
    constexpr int half = 4800;
    auto signal = sine (2, 2 * half, 1100.0, fs, 0.25f);
    rig.processor->soloBand.store (0);
    rig.process (signal, [&] (int index)
    {
        if (index == 1)
        {
            rig.processor->soloBand.store (c.toBand);
            rig.set (c.toBand, "gain", c.toGainDb);
        }
        return half;
    });

    const auto& out = signal[0];
    const float steady = largestStep (out, half / 2, half);
    EXPECT_LT (largestStep (out, half, half + 64), 1.5f * steady)
        << c.name << ": largest step at the switch, against the listened tone's own " << steady;
}

// The largest step of the output in the 2048 samples after a change, and the tone's own
// largest step before it and at the end.
struct StepsAroundAChange
{
    float afterTheChange;
    float steady;
};

// A 1 kHz tone through three 0.1 s blocks with band 1 listened to; change comes before the second.
StepsAroundAChange listenThroughAChange (BandRig& rig, const std::function<void()>& change)
{
    constexpr int third = 4800;
    auto signal = sine (2, 3 * third, 1000.0, fs, 0.5f);
    rig.processor->soloBand.store (0);
    rig.process (signal, [&] (int index)
    {
        if (index == 1)
            change();
        return third;
    });
    const auto& out = signal[0];
    return { largestStep (out, third, third + 2048),
             std::max (largestStep (out, third / 2, third), largestStep (out, 2 * third + third / 2, 3 * third)) };
}

// A resonant bell listened to, then one of low Q at the same frequency, with a tone on it:
// the states of the resonant filter would ring out through the broad one. The handover from
// the filter before keeps the switch within the steps of the tone as either filter plays it.
TEST (ListenSwitch, FromAResonantBandToABroadOneHandsOverWithoutABurst)
{
    BandRig rig (fs);
    setBell (rig, 0, 1000.0f, 6.0f, 8.0f);
    setBell (rig, 1, 1000.0f, 6.0f, 1.0f);
    const auto steps = listenThroughAChange (rig, [&] { rig.processor->soloBand.store (1); });
    EXPECT_LT (steps.afterTheChange, 1.5f * steps.steady)
        << "largest step after the switch, against the tone's own " << steps.steady << " through either band";
}

// The listened band's Q jumps from 12 to its least while a tone plays at its centre: the
// resonant states would burst through the broad design. The filter as it was hands over.
TEST (ListenSwitch, AJumpOfTheListenedBandsQHandsOverWithoutABurst)
{
    BandRig rig (fs);
    setBell (rig, 0, 1000.0f, 12.0f, 12.0f);
    const auto steps = listenThroughAChange (rig, [&] { rig.set (0, "q", 0.025f); });
    EXPECT_LT (steps.afterTheChange, 1.5f * steps.steady)
        << "largest step after the jump, against the tone's own " << steps.steady << " at either Q";
}

// Switches back and forth within one listen fade: the second is taken where the first
// handover ends instead of dropping what still fades out.
TEST (ListenSwitch, ASecondSwitchWithinTheHandoverIsTakenAtItsEnd)
{
    BandRig rig (fs);
    setBell (rig, 0, 1000.0f, 6.0f, 8.0f);
    setBell (rig, 1, 3000.0f, 6.0f, 1.0f);
    auto signal = sine (2, 9600, 1000.0, fs, 0.5f);
    rig.processor->soloBand.store (0);
    rig.process (signal, [&] (int index)
    {
        if (index == 75)
            rig.processor->soloBand.store (1);
        if (index == 77)
            rig.processor->soloBand.store (0);
        return 64;
    });
    const auto& out = signal[0];
    const float steady = std::max (largestStep (out, 2400, 4800), largestStep (out, 8000, 9600));
    EXPECT_LT (largestStep (out, 4800, 8000), 1.5f * steady)
        << "largest step after switching to band 2 and back 128 samples later, against the tone's own " << steady;
}

// A handover under way when the listening stops leaves nothing behind: the next listen, of
// another band on a silent input, starts from a cleared filter and stays silent.
TEST (ListenSwitch, AHandoverCutShortByTheEndOfListeningLeavesNothingBehind)
{
    BandRig rig (fs);
    setBell (rig, 0, 1000.0f, 6.0f, 12.0f);
    for (int band = 1; band < 3; ++band)
        setBell (rig, band, 1000.0f, 6.0f, 1.0f);
    // The tone plays on while the listening fades out in blocks shorter than the handover,
    // then stops.
    auto signal = sine (2, 240 + 48 + 4800 + 960, 1000.0, fs, 0.5f);
    for (auto& channel : signal)
        std::fill (channel.begin() + 1200, channel.end(), 0.0f);
    rig.process (signal, [&] (int index)
    {
        rig.processor->soloBand.store (index == 0 ? 0 : index == 1 ? 1 : index < 12 ? -1 : 2);
        return index == 0 ? 240 : index == 1 ? 48 : 480;
    });
    float peak = 0.0f;
    for (size_t i = 5088; i < signal[0].size(); ++i)
        peak = std::max (peak, std::abs (signal[0][i]));
    EXPECT_LT (peak, 1.0e-6f) << "the listen of band 3 on silence";
}

INSTANTIATE_TEST_SUITE_P (Switches, ListenSwitch, ::testing::Values (
    SwitchCase { "ToAnotherBand", 1, 0.5f },
    SwitchCase { "ToTheDryInputAsTheGainTurnsNegative", 0, -0.5f },
    SwitchCase { "ToAnotherBandThatCuts", 1, -6.0f }),
    [] (const auto& row) { return std::string (row.param.name); });
} // namespace

/*
 * Drives MeterBallistics one display frame at a time from a LevelMeterSource, then checks the left
 * bar, its peak-hold marker, the clip lamp and the highest-peak readout. Each frame may feed one
 * block into the source before update is called with that frame's time. The expected values trace
 * a bar that rises at once and falls 15 dB per second, with each frame's step counted as at most
 * 0.1 s. The hold waits 1.5 s, and the floor is -120 dB. Other tests cover reset, an infinite
 * sample, mono input and a source that each update drains.
 */
#include "framework/interface/MeterBallistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace kalvo::vesk
{
namespace
{
constexpr float tolerance = 1.0e-3f;

/** One display frame: its timestamp and, when a block arrived since the previous one, its peak in dB. */
struct Frame
{
    double time;
    std::optional<float> peakDb;
};

/** Puts one stereo block whose left channel peaks at peakDb (the right is silent) into source. */
void feed (LevelMeterSource& source, float peakDb, int numChannels = 2)
{
    juce::AudioBuffer<float> block (numChannels, 4);
    block.clear();
    // The sample is negative and sits at index 1 of four, yet the expected readings equal peakDb,
    // so the meter reads the magnitude wherever it lies in the block: -6 dB is a sample of about
    // -0.501.
    block.setSample (0, 1, -std::pow (10.0f, peakDb / 20.0f));
    source.accumulate (block);
}

/** Frames one step apart from start, the first with a peak, the rest without. */
std::vector<Frame> peakThenSilence (float peakDb, double start, double step, int silentFrames)
{
    // The peak frame comes first and silent frame i follows at start + step * i, so 18 silent
    // frames of 0.08 s end 1.44 s after the peak.
    std::vector<Frame> frames { { start, peakDb } };
    for (int i = 1; i <= silentFrames; ++i)
        frames.push_back ({ start + step * i, std::nullopt });
    return frames;
}

struct BallisticsCase
{
    const char* name;
    std::vector<Frame> frames;
    float level, peakHold;
    bool clipped;
    float readout;
};

class MeterBallisticsOverTime : public ::testing::TestWithParam<BallisticsCase>
{
};

TEST_P (MeterBallisticsOverTime, LeftChannelAfterTheFrames)
{
    const auto& c = GetParam();
    LevelMeterSource source;
    MeterBallistics meter;
    for (const auto& frame : c.frames)
    {
        if (frame.peakDb)
            feed (source, *frame.peakDb);
        meter.update (source, frame.time);
    }
    const auto& left = meter.getChannels()[0];
    EXPECT_NEAR (left.level, c.level, tolerance) << c.name << ": bar level in dB";
    EXPECT_NEAR (left.peakHold, c.peakHold, tolerance) << c.name << ": peak-hold marker in dB";
    EXPECT_EQ (left.clipped, c.clipped) << c.name << ": clip lamp";
    EXPECT_NEAR (meter.getPeakReadout(), c.readout, tolerance) << c.name << ": highest peak readout in dB";
    // Only the left channel is ever fed, so in every row the right bar must sit exactly on the
    // -120 dB floor.
    EXPECT_EQ (meter.getChannels()[1].level, -120.0f) << c.name << ": the silent right bar stays at the floor";
}

// Worked rows: two 0.1 s frames after -6 dB fall 3 dB to -9. A 2 s gap counts as 0.1 s, giving
// -7.5. Nineteen frames of 0.08 s span 1.52 s, past the 1.5 s hold, so the hold joins the bar at
// -6 - 22.8 = -28.8. With 30 frames from 0 dB that re-held mark stays at -22.8 while the bar
// reaches -36. From -110 dB, one second takes 15 dB and stops at -120. Clipping begins between
// -0.002 and -0.0005 dB.
INSTANTIATE_TEST_SUITE_P (
    Frames, MeterBallisticsOverTime,
    ::testing::Values (
        BallisticsCase { "NothingYet", { { 1.0, std::nullopt } }, -120.0f, -120.0f, false, -120.0f },
        BallisticsCase { "RiseIsInstant", { { 1.0, -6.0f } }, -6.0f, -6.0f, false, -6.0f },
        BallisticsCase { "Falls15DbPerSecond", peakThenSilence (-6.0f, 1.0, 0.1, 2), -9.0f, -6.0f, false, -6.0f },
        BallisticsCase { "ALongFrameCountsAsATenth", { { 1.0, -6.0f }, { 3.0, std::nullopt } }, -7.5f, -6.0f, false, -6.0f },
        BallisticsCase { "TimeRunningBackwardsStandsStill", { { 2.0, -6.0f }, { 1.0, std::nullopt } }, -6.0f, -6.0f, false, -6.0f },
        BallisticsCase { "ALowerPeakLeavesTheBarFalling", { { 1.0, -6.0f }, { 1.1, -12.0f } }, -7.5f, -6.0f, false, -6.0f },
        BallisticsCase { "AHigherPeakLiftsBarAndHold", { { 1.0, -12.0f }, { 1.1, -6.0f } }, -6.0f, -6.0f, false, -6.0f },
        BallisticsCase { "HoldStaysAt1440ms", peakThenSilence (-6.0f, 1.0, 0.08, 18), -27.6f, -6.0f, false, -6.0f },
        BallisticsCase { "HoldDropsToTheBarAfter1500ms", peakThenSilence (-6.0f, 1.0, 0.08, 19), -28.8f, -28.8f, false, -6.0f },
        BallisticsCase { "FullScaleLatchesTheLamp", peakThenSilence (0.0f, 1.0, 0.08, 30), -36.0f, -22.8f, true, 0.0f },
        BallisticsCase { "HalfAThousandthBelowFullScaleClips", { { 1.0, -0.0005f } }, -0.0005f, -0.0005f, true, -0.0005f },
        BallisticsCase { "TwoThousandthsBelowFullScaleDoesNotClip", { { 1.0, -0.002f } }, -0.002f, -0.002f, false, -0.002f },
        BallisticsCase { "OverFullScaleReadsAboveZero", { { 1.0, 3.0f } }, 3.0f, 3.0f, true, 3.0f },
        BallisticsCase { "TheFloorIsMinus120Db", peakThenSilence (-110.0f, 1.0, 0.1, 10), -120.0f, -110.0f, false, -110.0f }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST (BallisticsReset, DropsHoldsToTheBarsAndClearsLampsAndReadout)
{
    LevelMeterSource source;
    MeterBallistics meter;
    feed (source, 0.0f);
    meter.update (source, 1.0);
    // This update comes 0.2 s after the first but counts as 0.1 s, so before the reset the bar has
    // fallen from 0 only to -1.5 dB.
    meter.update (source, 1.2);
    meter.reset();
    const auto& left = meter.getChannels()[0];
    EXPECT_NEAR (left.peakHold, -1.5f, tolerance) << "the hold drops to the bar, 0.1 s below full scale";
    EXPECT_FALSE (left.clipped);
    EXPECT_EQ (meter.getPeakReadout(), -120.0f);

    meter.update (source, 1.3);
    EXPECT_NEAR (left.peakHold, -1.5f, tolerance) << "the reset hold waits 1.5 s again before it falls";
    feed (source, -10.0f);
    meter.update (source, 1.4);
    EXPECT_NEAR (meter.getPeakReadout(), -10.0f, tolerance) << "the readout counts again from the reset";
    EXPECT_FALSE (left.clipped);
}

TEST (BallisticsOverload, AnInfinitePeakReadsAsANumberAndTheBarStillFalls)
{
    LevelMeterSource source;
    MeterBallistics meter;
    juce::AudioBuffer<float> block (2, 4);
    block.clear();
    block.setSample (0, 2, std::numeric_limits<float>::infinity());
    source.accumulate (block);
    meter.update (source, 1.0);
    const auto& left = meter.getChannels()[0];
    EXPECT_TRUE (std::isfinite (left.level) && std::isfinite (left.peakHold)) << "the bar and its hold are numbers";
    EXPECT_TRUE (std::isfinite (meter.getPeakReadout())) << "the readout is a number";
    EXPECT_TRUE (left.clipped);

    meter.reset();
    // Six hundred frames of 0.1 s are 60 s, or 900 dB of fall at 15 dB/s, far more than any finite
    // level needs to reach the floor; the source holds no new block, so nothing lifts the bar
    // again.
    for (int frame = 1; frame <= 600; ++frame)
        meter.update (source, 1.0 + 0.1 * frame);
    EXPECT_EQ (left.level, -120.0f) << "a minute later the bar has fallen to the floor";
}

TEST (BallisticsMono, BothBarsFollowTheOneChannel)
{
    LevelMeterSource source;
    MeterBallistics meter;
    feed (source, -3.0f, 1);
    meter.update (source, 1.0);
    for (const auto& channel : meter.getChannels())
        EXPECT_NEAR (channel.level, -3.0f, tolerance) << "a mono block drives both bars";
    meter.update (source, 1.1);
    EXPECT_EQ (meter.getChannels()[0].level, meter.getChannels()[1].level) << "and both fall alike";
}

TEST (BallisticsSource, EachBlockIsSeenByOneFrameOnly)
{
    LevelMeterSource source;
    MeterBallistics meter;
    feed (source, -30.0f);
    meter.update (source, 1.0);
    // No block was fed before this update, so the bar falls 0.1 s × 15 = 1.5 dB from -30 to -31.5;
    // had the first block been read again it would have stayed at -30.
    meter.update (source, 1.1);
    EXPECT_NEAR (meter.getChannels()[0].level, -31.5f, tolerance) << "the second frame finds the source drained";
}
}
}

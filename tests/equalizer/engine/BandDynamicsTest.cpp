/*
 * Tests updateBandDynamics and detectBandLevel on a BandState. It covers when a band becomes
 * dynamic or static, when its detector is restarted or redesigned, and the gain offset derived
 * from the envelope through a DynamicSettings' threshold, ratio, range and gain scale. A call with
 * the structural flag set activates a band and restarts its detector. A later call without the
 * flag computes the offset from whatever envelope the detector left. detectBandLevel only moves
 * the envelope of an active band.
 */
#include "equalizer/engine/BandDynamics.h"
#include "equalizer/engine/DynamicGainComputer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace quirn;

constexpr float detectorRate = 48000.0f;

// Converts decibels to amplitude so that an envelope can be set directly to a level in dB.
float linear (float db) { return std::pow (10.0f, db / 20.0f); }

// A band at 1 kHz, Q 1, 0 dB, whose detector runs at 48 kHz.
class BandDynamics : public ::testing::Test
{
protected:
    BandDynamics()
    {
        band.detector.sampleRate = detectorRate;
        band.smoothedFrequency = 1000.0f;
        band.smoothedQ = 1.0f;
        cut.type = 0;
        cut.rangeDb = -6.0f;
        cut.thresholdDb = -30.0f;
        cut.ratioIndex = 1;
        // The fixture's cut acts above a -30 dB threshold, limited to -6 dB; ratio index 1
        // supplies the 2:1 slope the expected values assume.
        cut.mode = dynamicAbove;
    }

    // Activates the band, then sets the envelope the previous cell left and updates again.
    float offsetAtLevel (float levelDb, const DynamicSettings& settings)
    {
        // This structural update empties the envelope, so the level has to be set after it and
        // before the second update.
        updateBandDynamics (band, settings, true, detectorRate);
        band.envelope = linear (levelDb);
        updateBandDynamics (band, settings, false, detectorRate);
        return band.dynamicOffsetDb;
    }

    BandState band;
    DynamicSettings cut;
};

TEST_F (BandDynamics, CutBellFollowsItsLevel)
{
    // The envelope is 20 dB over the threshold, where 2:1 would take 10 dB off, so the -6 dB range
    // is what stops it.
    EXPECT_NEAR (offsetAtLevel (-10.0f, cut), -6.0f, 1.0e-4) << "20 dB over at 2:1 is limited by the -6 dB range";
    // One dB under the threshold, a cut of about -0.17 dB remains, so the knee reaches below -30
    // dB.
    EXPECT_NEAR (offsetAtLevel (-31.0f, cut), -0.5f * 4.0f / 12.0f, 1.0e-4) << "1 dB under sits in the soft knee";
    EXPECT_NEAR (offsetAtLevel (-40.0f, cut), 0.0f, 1.0e-6) << "far below the threshold the band is static";
}

TEST_F (BandDynamics, GainScaleScalesTheRange)
{
    cut.gainScale = 50.0f;
    // gainScale is a percentage of the range: 50 halves -6 dB to -3 dB.
    EXPECT_NEAR (offsetAtLevel (-10.0f, cut), -3.0f, 1.0e-4) << "half the scale, half the -6 dB range";
    cut.gainScale = 0.0f;
    EXPECT_EQ (offsetAtLevel (-10.0f, cut), 0.0f) << "a zero scale leaves no range";
    EXPECT_FALSE (band.dynamicActive);
}

TEST_F (BandDynamics, TotalGainStaysWithinThirtyDecibels)
{
    auto lift = cut;
    lift.rangeDb = 24.0f;
    lift.mode = dynamicBelow;
    band.smoothedGain = 25.0f;
    // A lift below the threshold, where the static gain plus the offset may not pass 30 dB: 25 dB
    // static leaves 5 dB of the 24 dB range. At gainScale 200 the limit becomes 60 dB, so 50 dB
    // static leaves 10 dB.
    EXPECT_NEAR (offsetAtLevel (-60.0f, lift), 5.0f, 1.0e-4) << "25 dB static plus a 24 dB lift stops at 30 dB";
    lift.gainScale = 200.0f;
    band.smoothedGain = 50.0f;
    EXPECT_NEAR (offsetAtLevel (-60.0f, lift), 10.0f, 1.0e-4) << "at 200 % the limit is 60 dB";
}

TEST_F (BandDynamics, OnlyBellsAndShelvesWithARangeAreDynamic)
{
    for (int type = 0; type < 8; ++type)
    {
        BandState fresh;
        auto settings = cut;
        settings.type = type;
        updateBandDynamics (fresh, settings, true, detectorRate);
        EXPECT_EQ (fresh.dynamicActive, type <= 2) << "type " << type << " with a -6 dB range";
    }
    auto tiny = cut;
    // A range this small is treated as none, and the band stays static.
    tiny.rangeDb = 0.001f;
    updateBandDynamics (band, tiny, true, detectorRate);
    EXPECT_FALSE (band.dynamicActive) << "a range of 0.001 dB is static";
}

TEST_F (BandDynamics, StartsFromRestAndStopsWhenTheRangeReturnsToZero)
{
    band.envelope = 0.7f;
    band.detector.state1[0] = 0.3f;
    // Even without the structural flag, becoming dynamic clears the envelope and the detector
    // state and takes the smoothed frequency for the detector.
    updateBandDynamics (band, cut, false, detectorRate);
    EXPECT_TRUE (band.dynamicActive);
    EXPECT_EQ (band.envelope, 0.0f) << "a band that becomes dynamic starts with an empty envelope";
    EXPECT_EQ (band.detector.state1[0], 0.0f);
    EXPECT_EQ (band.detectorFrequency, 1000.0f);
    EXPECT_NEAR (band.attackCoefficient, std::exp (-1.0f / (0.005f * detectorRate)), 1.0e-7) << "Auto attack 5 ms at 1 kHz";

    band.envelope = 1.0f;
    auto off = cut;
    off.rangeDb = 0.0f;
    // A zero range makes the band static and drops its offset to 0, even with a full envelope.
    updateBandDynamics (band, off, false, detectorRate);
    EXPECT_FALSE (band.dynamicActive);
    EXPECT_EQ (band.dynamicOffsetDb, 0.0f) << "a static band has no offset, whatever its envelope";
}

TEST_F (BandDynamics, StructuralUpdateRestartsTheDetectorUnlessJustCopied)
{
    updateBandDynamics (band, cut, true, detectorRate);
    band.envelope = 0.5f;
    // justCopied spares the detector one structural restart and is then cleared, so the next
    // structural update does restart it.
    band.justCopied = true;
    updateBandDynamics (band, cut, true, detectorRate);
    EXPECT_EQ (band.envelope, 0.5f) << "a duplicated band keeps its detector running";
    EXPECT_FALSE (band.justCopied);

    updateBandDynamics (band, cut, true, detectorRate);
    EXPECT_EQ (band.envelope, 0.0f) << "a type or slope change restarts the detector";
}

TEST_F (BandDynamics, RedesignsTheDetectorOnlyWhenItsSettingsMove)
{
    updateBandDynamics (band, cut, true, detectorRate);
    band.envelope = 0.5f;
    band.detector.state2[0] = 0.25f;
    const float attackBefore = band.attackCoefficient;

    // With unchanged settings, both the coefficients and the filter states stay as they were.
    updateBandDynamics (band, cut, false, detectorRate);
    EXPECT_EQ (band.attackCoefficient, attackBefore);
    EXPECT_EQ (band.detector.state2[0], 0.25f) << "unchanged settings keep the detector as it is";

    // Moving the smoothed frequency redesigns the detector and its Auto attack, 20 ms at 100 Hz
    // against 5 ms at 1 kHz, without emptying the envelope.
    band.smoothedFrequency = 100.0f;
    updateBandDynamics (band, cut, false, detectorRate);
    EXPECT_EQ (band.detectorFrequency, 100.0f);
    EXPECT_NEAR (band.attackCoefficient, std::exp (-1.0f / (0.020f * detectorRate)), 1.0e-7) << "Auto attack 20 ms at 100 Hz";
    EXPECT_EQ (band.envelope, 0.5f) << "a redesign keeps the envelope";

    auto set = cut;
    set.attack = 1.0f;
    updateBandDynamics (band, set, false, detectorRate);
    EXPECT_NEAR (band.attackCoefficient, std::exp (-1.0f / (0.001f * detectorRate)), 1.0e-7) << "an attack of 1 ms is used as it is";
}

TEST_F (BandDynamics, DetectsOnlyWhileActive)
{
    const float loud[4] { 1.0f, -1.0f, 1.0f, -1.0f };
    // Before any update the band is static, so even this full-scale input leaves the envelope at
    // 0.
    detectBandLevel (band, 0, loud, loud, 4, true);
    EXPECT_EQ (band.envelope, 0.0f) << "a static band's detector does not run";
    updateBandDynamics (band, cut, true, detectorRate);
    detectBandLevel (band, 0, loud, loud, 4, true);
    EXPECT_GT (band.envelope, 0.0f) << "an active band's detector follows its input";
}
} // namespace

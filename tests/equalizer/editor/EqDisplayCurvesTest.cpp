/*
 * Exercises the equalizer display through DisplayRig: bands are set, frames are ticked, and the
 * tests then read the total and per-band curves, render images, check the auto-ranging display
 * range and read the node label text. Curves are compared at a column index worked out from a
 * frequency's x position, subtracting 1 and halving, since there is one column per 2 px.
 * Parameterised suites name each row through rowName, so a failure names its case.
 */
#include "DisplayRig.h"

#include <gtest/gtest.h>

namespace quirn::test
{
namespace
{
using quirn::test::operator<<;

TEST (DisplayCurves, NoneBeforeTheFirstFrameThenTheTotalFollowsTheBands)
{
    DisplayRig rig;
    rig.setBand (0, { FilterType::bell, 1000.0f, 6.0f });
    EXPECT_TRUE (rig.display->getTotalCurve().empty()) << "curves exist only after the first frame";

    rig.tick();
    const auto& total = rig.display->getTotalCurve();
    // 798 / 2 + 1 = 400 columns, so both end pixels of the plot get a column.
    ASSERT_EQ (total.size(), (size_t) (798 / 2 + 1)) << "one column per 2 px of the 798 px plot";
    // Subtracting 1 and halving maps a pixel x to its curve column; rounding picks the nearest
    // column to 1 kHz.
    const auto column = (size_t) std::lround ((DisplayRig::xOf (1000.0f) - 1.0f) / 2.0f);
    EXPECT_NEAR (total[column], 6.0f, 0.1f) << "the total peaks at the bell's +6 dB";
    EXPECT_NEAR (total.front(), 0.0f, 0.1f) << "far below the bell the total is flat";
}

TEST (DisplayCurves, ABypassedBandKeepsItsCurveButAddsNothingToTheTotal)
{
    DisplayRig rig;
    // The fifth field is the slope index and the sixth the bypass flag, as the other rows in these
    // tests use them.
    rig.setBand (0, { FilterType::bell, 1000.0f, 6.0f, 1.0f, 1, true });
    rig.tick();

    const auto& band = rig.display->getBandCurve (0);
    const auto column = (size_t) std::lround ((DisplayRig::xOf (1000.0f) - 1.0f) / 2.0f);
    ASSERT_FALSE (band.empty()) << "a bypassed band still has a curve";
    EXPECT_NEAR (band[column], 6.0f, 0.1f) << "drawn at its own gain";
    // ASSERT inside the loop stops at the first nonzero column instead of reporting all 400.
    for (const auto value : rig.display->getTotalCurve())
        ASSERT_FLOAT_EQ (value, 0.0f) << "the bypassed band adds nothing to the total";
    // Band 1 was never set, so it stays off.
    EXPECT_TRUE (rig.display->getBandCurve (1).empty()) << "a band that is off has no curve";
}

TEST (DisplayCurves, FollowsAParameterChangeOnTheNextFrame)
{
    DisplayRig rig;
    rig.setBand (0, { FilterType::bell, 1000.0f, 6.0f });
    rig.tick();
    const auto column = (size_t) std::lround ((DisplayRig::xOf (1000.0f) - 1.0f) / 2.0f);
    // The gain is set on the parameter directly, not through the display, so the next tick must
    // pick it up from the parameters.
    setRealValue (*rig.band (0).gain, -4.0f);
    rig.tick();
    EXPECT_NEAR (rig.display->getTotalCurve()[column], -4.0f, 0.1f) << "gain set from outside reaches the curve";
}

TEST (DisplayCurves, DrawnThroughThePixelTheirGainMapsTo)
{
    DisplayRig rig;
    // A low shelf is at its full gain well below its corner, away from its node.
    rig.setBand (0, { FilterType::lowShelf, 300.0f, 8.0f, 0.7071f });
    rig.tick();
    const auto image = rig.render();
    // The image is written out so the drawing can be inspected by eye.
    kalvo::test::writePng (image, "eq_display_low_shelf");

    // At 30 Hz, a decade below the 300 Hz corner, the shelf is close to its full +8 dB; the column
    // here uses integer division of x - 1 by 2.
    const auto x = juce::roundToInt (DisplayRig::xOf (30.0f));
    const auto value = rig.display->getTotalCurve()[(size_t) ((x - 1) / 2)];
    ASSERT_NEAR (value, 8.0f, 0.3f) << "the shelf is near +8 dB at 30 Hz";
    const auto y = juce::roundToInt (rig.yOf (value));
    // A 3 px tall strip centred on the curve's y must hold a bright pixel.
    EXPECT_GT (brightest (image, { x, y - 1, 1, 3 }), 200) << "the white total curve passes y(" << value << " dB) = " << y;
    // This strip starts 6 px below the 0 dB line and runs 30 px down, where no bright line may
    // appear.
    EXPECT_LT (brightest (image, { x, juce::roundToInt (rig.yOf (0.0f)) + 6, 1, 30 }), 120)
        << "below the curve there is no bright line";
}

// The cached curve layer is reused while its signature, the curve version among its floats, stays
// the same: every rebuild must change that float, also after days of rebuilds (a float holds
// every whole number only up to 2^24; a plain count would stop changing there).
TEST (DisplayCurves, EveryRebuildChangesTheCacheSignature)
{
    // The start of the count and the last two values below 2^24, where a float first fails to tell
    // whole numbers apart; each next version must stay inside [0, 2^24) and still differ as a
    // float.
    for (const auto version : { 0, 1, (1 << 24) - 2, (1 << 24) - 1 })
    {
        const auto next = EqDisplay::nextCurveVersion (version);
        EXPECT_NE ((float) next, (float) version) << "after version " << version;
        EXPECT_TRUE (next >= 0 && next < (1 << 24)) << "version " << next << " is no whole float apart from its neighbours";
    }
}

TEST (NodeHighlight, AHoveredNodeGrowsOnceItsHighlightSettles)
{
    DisplayRig rig;
    rig.setBand (0, { FilterType::bell, 1000.0f, -6.0f });
    // The hover highlight grows over frames, so each check waits for settle rather than a single
    // tick.
    rig.settle();
    const auto node = rig.display->getNodePosition (0).toInt();
    // A 3 by 1 px strip 11 px above the node centre lies outside a resting ring that ends at 10 px
    // but inside a hovered ring reaching 11.5 px.
    const juce::Rectangle<int> aboveTheRing (node.x - 1, node.y - 11, 3, 1);
    EXPECT_LT (brightest (rig.render(), aboveTheRing), 60) << "a resting node's ring ends 10 px from its centre";

    rig.display->mouseMove (rig.at (rig.display->getNodePosition (0), {}));
    rig.settle();
    EXPECT_GT (brightest (rig.render(), aboveTheRing), 180) << "the hovered node's ring reaches 11.5 px";
}

// One auto-range case: the starting range, the band, the gain scale in percent, and the range
// expected after one tick.
struct RangeRow
{
    const char* name;
    float startRange;
    BandSetup band;
    float gainScalePercent;
    float expectedRange;
};

class AutoRange : public ::testing::TestWithParam<RangeRow>
{
};

TEST_P (AutoRange, GrowsOnceAGainPassesEightyFivePercent)
{
    const auto& row = GetParam();
    DisplayRig rig (row.startRange);
    rig.setGainScale (row.gainScalePercent);
    rig.setBand (0, row.band);
    rig.tick();
    EXPECT_EQ (rig.display->getDisplayRange(), row.expectedRange) << row.name;
    // The range must also reach the processor's state property, so it survives with the plug-in
    // state.
    EXPECT_EQ ((double) rig.processor.getStateProperty (displayRangeProperty, 0.0), row.expectedRange)
        << row.name << ": the range is kept in the plug-in state";
}

INSTANTIATE_TEST_SUITE_P (
    Gains, AutoRange,
    ::testing::Values (RangeRow { "+11 dB passes 10.2 of 12", 12.0f, { FilterType::bell, 1000.0f, 11.0f }, 100.0f, 24.0f },
                       RangeRow { "+10 dB stays within 12", 12.0f, { FilterType::bell, 1000.0f, 10.0f }, 100.0f, 12.0f },
                       RangeRow { "+28 dB at 24 takes 30 though above 25.5", 24.0f, { FilterType::bell, 1000.0f, 28.0f }, 100.0f, 30.0f },
                       RangeRow { "-6 dB at 6 takes 12", 6.0f, { FilterType::lowShelf, 100.0f, -6.0f }, 100.0f, 12.0f },
                       RangeRow { "tilt of +12 counts 6", 6.0f, { FilterType::tiltShelf, 1000.0f, 12.0f }, 100.0f, 12.0f },
                       RangeRow { "cut gain ignored", 12.0f, { FilterType::lowCut, 100.0f, 30.0f }, 100.0f, 12.0f },
                       RangeRow { "0 % scale never grows", 12.0f, { FilterType::bell, 1000.0f, 30.0f }, 0.0f, 12.0f },
                       RangeRow { "bypassed bands count", 12.0f, { FilterType::bell, 1000.0f, 20.0f, 1.0f, 1, true }, 100.0f, 24.0f }),
    rowName<RangeRow>);

TEST (AutoRange, NeverShrinksByItself)
{
    DisplayRig rig;
    // 20 dB widens the range to 24; dropping the gain to 1 dB afterwards must leave it there.
    rig.setBand (0, { FilterType::bell, 1000.0f, 20.0f });
    rig.tick();
    setRealValue (*rig.band (0).gain, 1.0f);
    rig.tick();
    EXPECT_EQ (rig.display->getDisplayRange(), 24.0f);
}

TEST (AutoRange, StoredRangeIsRestoredOnlyWhenItIsOneOfTheFour)
{
    // 30 is one of the ranges the display knows; 18 is not, so the default applies.
    EXPECT_EQ (DisplayRig (30.0f).display->getDisplayRange(), 30.0f);
    EXPECT_EQ (DisplayRig (18.0f).display->getDisplayRange(), 12.0f) << "an unknown range falls back to 12";
}

// widest selects the longest label form, which shows Q even where the short form drops it.
struct LabelRow
{
    const char* name;
    BandSetup band;
    bool widest;
    const char* expected;
};

class LabelText : public ::testing::TestWithParam<LabelRow>
{
};

TEST_P (LabelText, ReadsTheBandsSettings)
{
    const auto& row = GetParam();
    DisplayRig rig;
    rig.setBand (0, row.band);
    EXPECT_EQ (rig.display->getLabelText (0, row.widest), juce::String (row.expected)) << row.name;
}

INSTANTIATE_TEST_SUITE_P (
    Bands, LabelText,
    ::testing::Values (LabelRow { "bell", { FilterType::bell, 1000.0f, 3.5f }, false, "1.00 kHz   +3.5 dB   Q 1.00" },
                       LabelRow { "6 dB/oct cut has no Q", { FilterType::lowCut, 100.0f, 0.0f, 0.7071f, 0 }, false, "100 Hz" },
                       LabelRow { "widest form shows Q", { FilterType::lowCut, 100.0f, 0.0f, 0.7071f, 0 }, true, "100 Hz   Q 0.71" },
                       LabelRow { "tilt has gain, no Q", { FilterType::tiltShelf, 12000.0f, -2.0f }, false, "12.0 kHz   -2.0 dB" },
                       LabelRow { "dynamic bell now at rest", { FilterType::bell, 440.0f, 2.0f, 2.0f, 1, false, -6.0f }, false,
                                  "440 Hz   +2.0 dB   Q 2.00   dyn -6.0 dB   now 0.0 dB" },
                       LabelRow { "dynamic bell widest", { FilterType::bell, 440.0f, 2.0f, 2.0f, 1, false, 6.0f }, true,
                                  "440 Hz   +2.0 dB   Q 2.00   dyn +6.0 dB   now -12.3 dB" }),
    rowName<LabelRow>);
}
}

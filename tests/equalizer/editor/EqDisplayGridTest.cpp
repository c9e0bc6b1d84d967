/*
 * Renders the equalizer display through DisplayRig and checks its background grid by sampling
 * pixel brightness: the 0 dB line, the labels and ticks at +-30, and the hint drawn while no band
 * is on. Between renders the grid cache key is read to show which changes force a new grid: a band
 * coming on, the note grid switch and the display range. The range badge test checks the badge's
 * place and which of its edges count as a hit.
 */
#include "DisplayRig.h"

#include <gtest/gtest.h>

namespace quirn::test
{
namespace
{
// A row of the plot at the dB value, left of the hint and right of the dB labels.
float rowBrightness (const juce::Image& image, const DisplayRig& rig, float decibels)
{
    // Samples a 40 by 1 strip starting at x 60 on the row the rig maps the dB value to, so the
    // mean reflects only the horizontal line drawn there.
    return meanBrightness (image, { 60, juce::roundToInt (rig.yOf (decibels)), 40, 1 });
}

TEST (DisplayGrid, DrawsTheZeroLineExceptAtThirtyDecibels)
{
    DisplayRig rig;
    const auto atTwelve = rig.render();
    kalvo::test::writePng (atTwelve, "eq_display_empty_grid");
    EXPECT_GT (rowBrightness (atTwelve, rig, 0.0f), 40.0f) << "a solid 0 dB line at +-12";

    // A rig built with 30 shows +-30 dB; there the 0 dB line is expected to be gone while the +6
    // label and a right-edge tick at +12 still appear.
    DisplayRig wide (30.0f);
    const auto atThirty = wide.render();
    EXPECT_LT (rowBrightness (atThirty, wide, 0.0f), 20.0f) << "no 0 dB line at +-30";
    // The label search box spans x 1 to 38 and 7 px either side of the +6 dB row.
    EXPECT_GT (brightest (atThirty, { 1, juce::roundToInt (wide.yOf (6.0f)) - 7, 38, 14 }), 100) << "a +6 label at +-30";
    EXPECT_GT (brightest (atThirty, { 798 - 8, juce::roundToInt (wide.yOf (12.0f)), 4, 1 }), 100)
        << "a long right-edge tick at +12";
}

TEST (DisplayGrid, ShowsTheHintOnlyWhileNoBandIsOn)
{
    DisplayRig rig;
    const juce::Rectangle<int> hintArea (300, 40, 200, 40);
    const auto empty = rig.render();
    EXPECT_GT (brightest (empty, hintArea), 200) << "the handwritten hint is drawn in opaque ink";
    // With no band on, the key is expected to end in :0, and that field changes once the first
    // band is switched on.
    const auto emptyKey = rig.display->getGridCacheKey();
    EXPECT_TRUE (emptyKey.endsWith (":0")) << emptyKey;

    rig.setBand (0, { FilterType::lowCut, 30.0f });
    const auto withBand = rig.render();
    EXPECT_NE (rig.display->getGridCacheKey(), emptyKey) << "adding the first band changes the key";
    EXPECT_LT (brightest (withBand, hintArea), 120) << "the grid is drawn again without the hint";
}

TEST (DisplayGrid, KeyFollowsRangeAndNoteGrid)
{
    DisplayRig rig;
    // Two renders with nothing changed must give the same key, so an unchanged display does not
    // draw a new grid.
    rig.render();
    const auto first = rig.display->getGridCacheKey();
    rig.render();
    EXPECT_EQ (rig.display->getGridCacheKey(), first) << "an unchanged display keeps its key";

    rig.processor.showNoteGrid = true;
    const auto withNotes = rig.render();
    EXPECT_NE (rig.display->getGridCacheKey(), first) << "the note grid switch is part of the key";

    rig.processor.showNoteGrid = false;
    const auto withoutNotes = rig.render();
    // C4 at 261.6 Hz draws a full-height line.
    const juce::Rectangle<int> c4Line ((int) DisplayRig::xOf (261.6256f), 250, 1, 40);
    // The same column is compared across the two renders, so whatever else lies under it cancels
    // out and only the note line counts.
    EXPECT_GT (meanBrightness (withNotes, c4Line), meanBrightness (withoutNotes, c4Line) + 10.0f) << "the C4 line";

    // A 20 dB bell does not fit the default +-12 range; after one tick the display is expected to
    // widen to 24, which the key shows as its :24: field.
    rig.setBand (0, { FilterType::bell, 1000.0f, 20.0f });
    rig.tick();
    rig.render();
    EXPECT_TRUE (rig.display->getGridCacheKey().contains (":24:")) << "a wider range draws a new grid: "
                                                                     << rig.display->getGridCacheKey();
}

TEST (RangeBadge, ShowsTheRangeInTheTopLeftCorner)
{
    DisplayRig rig;
    const auto badge = rig.display->getRangeBadgeBounds();
    EXPECT_EQ (badge.getPosition(), juce::Point<float> (5.0f, 5.0f));
    EXPECT_FLOAT_EQ (badge.getHeight(), 18.0f);
    // Hit testing treats the badge as half-open: the top-left corner is in and the bottom-right
    // corner is out.
    EXPECT_TRUE (rig.display->hitTestRangeBadge (badge.getTopLeft())) << "left and top edges inclusive";
    EXPECT_FALSE (rig.display->hitTestRangeBadge (badge.getBottomRight())) << "right and bottom exclusive";
    EXPECT_EQ (displayRangeText (24.0f), juce::String (juce::CharPointer_UTF8 ("\xc2\xb1" "24 dB")));
}
}
}

/*
 * Tests for the crisp-text helpers: glyph snapping to the device pixel grid, squeezedFont's
 * tracking removal and shrinking, text that stays inside its area, empty or clipped input that
 * draws nothing, anchored single lines and the focus ring's placement. Each test draws into an
 * offscreen image, using test::renderAt or a raw juce::Image. It then checks either the glyph
 * positions read back from the arrangement or the bounds of the pixels that were painted.
 */
#include "RenderSupport.h"

#include "framework/interface/CrispText.h"
#include "framework/interface/Fonts.h"
#include "framework/interface/Theme.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
// One transform case: the scale put on the Graphics context and the step, in logical units, that
// snapped glyph positions must fall on; the step is the reciprocal of the effective scale, so
// scale 2 gives 0.5.
struct SnapRow
{
    const char* name;
    float contextScale;
    float grid;
};

TEST (CrispText, GlyphsSnapToTheDevicePixelGrid)
{
    // The third row shows that a context scale of 0.1 is treated as 0.25, so positions land on
    // multiples of 4 logical units (1 / 0.25) rather than 10.
    const SnapRow rows[] { { "scale 1", 1.0f, 1.0f }, { "scale 2", 2.0f, 0.5f }, { "scale 0.1 snaps as 0.25", 0.1f, 4.0f } };
    for (const auto& row : rows)
    {
        juce::GlyphArrangement glyphs;
        // The start point 10.3, 20.6 lies off every grid tested, so a glyph left where it was
        // placed fails the checks below.
        glyphs.addLineOfText (interFont (13.0f, 0), "Gain 3.3", 10.3f, 20.6f);
        juce::Image image (juce::Image::ARGB, 64, 64, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (row.contextScale));
        // The positions are read back from the same arrangement afterwards, so drawSnappedGlyphs
        // must move the glyphs inside it, not just draw them elsewhere.
        drawSnappedGlyphs (g, glyphs);

        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        {
            const auto& glyph = glyphs.getGlyph (i);
            // Dividing by the grid step turns a position into grid units; at scale 2 a left edge
            // of 10.5 becomes 21, which is whole and passes.
            const auto x = glyph.getLeft() / row.grid, y = glyph.getBaselineY() / row.grid;
            EXPECT_NEAR (x, std::round (x), 1.0e-3f) << row.name << " glyph " << i;
            EXPECT_NEAR (y, std::round (y), 1.0e-3f) << row.name << " glyph " << i;
        }
    }
}

TEST (CrispText, SqueezedFontDropsTrackingThenShrinksTo80PercentAtMost)
{
    const auto font = valueFont (14.0f, 2);
    const auto text = juce::String ("1234.5 Hz");
    const auto natural = font.getStringWidthFloat (text);

    // A target 2 px wider than the natural width counts as fitting, so both height and tracking
    // must come back unchanged.
    const auto fitting = squeezedFont (font, text, natural + 2.0f);
    EXPECT_FLOAT_EQ (fitting.getHeight(), font.getHeight()) << "a text that fits keeps its font";
    EXPECT_FLOAT_EQ (fitting.getExtraKerningFactor(), font.getExtraKerningFactor());

    // At two thirds of the natural width, the font must end with no tracking and at exactly 80 %
    // of its height, the floor of the shrinking.
    const auto squeezed = squeezedFont (font, text, natural / 1.5f);
    EXPECT_FLOAT_EQ (squeezed.getExtraKerningFactor(), 0.0f) << "positive tracking removed";
    EXPECT_FLOAT_EQ (squeezed.getHeight(), font.getHeight() * 0.8f) << "shrunk to 80 % and no further";

    // barely is the width with tracking removed; a target 3 px under its rounded-up value needs
    // some shrinking, but less than down to 80 %, so the height lands strictly between.
    const auto barely = font.withExtraKerningFactor (0.0f).getStringWidthFloat (text);
    const auto slight = squeezedFont (font, text, std::ceil (barely) - 3.0f);
    EXPECT_GT (slight.getHeight(), font.getHeight() * 0.8f);
    EXPECT_LT (slight.getHeight(), font.getHeight());

    // Even a 1 px target leaves a negative kerning factor alone: only positive tracking is taken
    // away.
    const auto negative = squeezedFont (font.withExtraKerningFactor (-0.05f), text, 1.0f);
    EXPECT_FLOAT_EQ (negative.getExtraKerningFactor(), -0.05f) << "negative tracking is kept";
}

TEST (CrispText, SqueezedTextStaysInsideItsArea)
{
    const juce::Rectangle<float> area (10.0f, 5.0f, 40.0f, 20.0f);
    // The area spans x 10 to 50 inside a 100 by 30 image at scale 1.
    const auto image = test::renderAt (100, 30, 1.0f, [&] (juce::Graphics& g) {
        g.setColour (juce::Colours::white);
        g.setFont (interFont (14.0f, 0));
        drawTextSqueezed (g, "Frequency of the band", area, juce::Justification::centredLeft, true);
    });
    test::writePng (image, "text-squeezed");
    const auto painted = test::paintedBounds (image, 40);
    EXPECT_FALSE (painted.isEmpty());
    EXPECT_GE (painted.getX(), 10);
    // The right edge may reach 51, which allows one pixel past the area's right edge at 50.
    EXPECT_LE (painted.getRight(), 51) << "curtailed at the area's width";
}

TEST (CrispText, EmptyTextOrAreaOrClippedAreaDrawsNothing)
{
    // Both helpers draw into the same image, so an empty result means that neither of them painted
    // anything.
    const auto draw = [] (const juce::String& text, juce::Rectangle<int> area) {
        return test::renderAt (60, 30, 1.0f, [&] (juce::Graphics& g) {
            g.setColour (juce::Colours::white);
            g.setFont (interFont (13.0f, 0));
            drawFittedTextCrisp (g, text, area, juce::Justification::centred, 1, 0.0f);
            drawTextSqueezed (g, text, area.toFloat(), juce::Justification::centred, false);
        });
    };
    // The cases are empty text, a zero-width area, and an area lying wholly outside the 60 by 30
    // image; the last line must paint, which shows the probe does catch drawing.
    EXPECT_TRUE (test::paintedBounds (draw ({}, { 0, 0, 60, 30 })).isEmpty());
    EXPECT_TRUE (test::paintedBounds (draw ("Gain", { 0, 0, 0, 30 })).isEmpty());
    EXPECT_TRUE (test::paintedBounds (draw ("Gain", { 100, 100, 60, 30 })).isEmpty());
    EXPECT_FALSE (test::paintedBounds (draw ("Gain", { 0, 0, 60, 30 })).isEmpty());
}

TEST (CrispText, LineOfTextAlignsOnItsAnchor)
{
    // Each justification draws "MMMM" anchored at x 100 with its baseline at y 20, and the painted
    // extent is measured with threshold 60.
    const auto extent = [] (juce::Justification justification) {
        return test::paintedBounds (test::renderAt (200, 30, 1.0f, [&] (juce::Graphics& g) {
            g.setColour (juce::Colours::white);
            g.setFont (interFont (14.0f, 0));
            drawLineOfTextCrisp (g, "MMMM", 100, 20, justification);
        }), 60);
    };
    const auto left = extent (juce::Justification::left);
    const auto right = extent (juce::Justification::right);
    const auto centred = extent (juce::Justification::centred);
    EXPECT_NEAR (left.getX(), 100, 2);
    EXPECT_NEAR (right.getRight(), 100, 2);
    EXPECT_NEAR (centred.getCentreX(), 100, 2);
}

TEST (CrispText, FocusRingSitsThreePixelsOutside)
{
    // The skin is applied first because the last check compares the ring's pixels with a fixed
    // colour.
    Accent accent;
    applySkin (productSkin, accent);
    const auto image = test::renderAt (60, 40, 1.0f, [] (juce::Graphics& g) { drawFocusRing (g, { 10, 10, 40, 20 }, 2.0f); });
    // The area's top edge is at y 10, so y 7 lies 3 px above it; y 20 lies inside the area's rows
    // 10 to 30.
    EXPECT_EQ (image.getPixelAt (30, 7).getAlpha(), 255) << "ring centred 3 px above the area";
    EXPECT_EQ (image.getPixelAt (30, 20).getAlpha(), 0) << "inside stays clear";
    EXPECT_EQ (image.getPixelAt (30, 7).withAlpha ((juce::uint8) 255), juce::Colour (0xffd8ccff));
}
}
}

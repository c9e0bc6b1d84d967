/*
 * Renders each widget face into an image with test::renderAt, usually at scale 1 or 2, then reads
 * single pixels or the painted bounds to check geometry, colour and brightness. Image pixels are
 * logical coordinates times the scale, so a probe at logical (50, 45) on a scale 2 image reads
 * pixel (100, 90). Most renders are also saved with test::writePng so they can be looked at. The
 * knob tests share knobImage, which draws every knob the same way and varies only value, scale and
 * ticks.
 */
#include "RenderSupport.h"

#include "framework/interface/CaptionFace.h"
#include "framework/interface/Icons.h"
#include "framework/interface/KnobFace.h"
#include "framework/interface/LampFaces.h"
#include "framework/interface/PearlKeyFace.h"
#include "framework/interface/ScreenFaces.h"
#include "framework/interface/VeskFocusRing.h"

#include <gtest/gtest.h>

namespace kalvo::vesk
{
namespace
{
// Background for most renders; tests compare drawn pixels against it to tell ink from empty
// ground.
const juce::Colour ground (0xff101014);

// Draws a knob of size 30.0 centred at logical (50, 45) in a 100 by 100 image. The value is passed
// on unclamped, so out-of-range values test the knob's own clamping.
juce::Image knobImage (float value, float scale, bool ticks = true)
{
    return test::renderAt (100, 100, scale, [=] (juce::Graphics& g) { drawProductKnob (g, { 50, 45 }, 30.0f, value, ticks, 0.0f); },
                           ground);
}

TEST (KnobFace, GeometryOfSideAndShadow)
{
    // The expectations fit a lower bound of 3 for small knobs (both 5 and 10 give 3) and a depth
    // of 4.8 at size 30.
    EXPECT_FLOAT_EQ (knobSideDepth (10.0f), 3.0f);
    EXPECT_FLOAT_EQ (knobSideDepth (5.0f), 3.0f);
    EXPECT_FLOAT_EQ (knobSideDepth (30.0f), 4.8f);
    // The shadow radius is an integer: 4 at size 10 and 2 at size 5.
    EXPECT_EQ (knobShadowRadius (10.0f), 4);
    EXPECT_EQ (knobShadowRadius (5.0f), 2);
}

// One expected pointer direction, in degrees clockwise from straight up, for a knob value.
struct PointerRow
{
    const char* name;
    float value;
    float degrees;
};

TEST (KnobFace, PointerPointsAlongItsValue)
{
    // The value range maps onto a 270-degree sweep from -135 to +135; values outside 0..1 must
    // land on the nearest end.
    const PointerRow rows[] { { "0 lower left", 0.0f, -135.0f }, { "0.5 straight up", 0.5f, 0.0f },
                              { "1 lower right", 1.0f, 135.0f }, { "below 0 as 0", -0.4f, -135.0f },
                              { "above 1 as 1", 1.7f, 135.0f } };
    // Both scales run, so drawing that ignores the image scale fails at 2.
    for (const auto scale : { 1.0f, 2.0f })
    {
        for (const auto& row : rows)
        {
            const auto image = knobImage (row.value, scale);
            test::writePng (image, juce::String ("knob-") + juce::String (row.value) + "-scale" + juce::String ((int) scale));
            const auto angle = juce::degreesToRadians (row.degrees);
            // Samples a point 18 logical units from the knob centre at an angle clockwise from up.
            // x adds sin and y subtracts cos because image y grows downward; e.g. value 0.5 at 0
            // degrees probes logical (50, 27), pixel (100, 54) at scale 2.
            const auto probe = [&] (float degreesOff) {
                const auto a = angle + juce::degreesToRadians (degreesOff);
                return image.getPixelAt (juce::roundToInt ((50.0f + 18.0f * std::sin (a)) * scale),
                                         juce::roundToInt ((45.0f - 18.0f * std::cos (a)) * scale));
            };
            EXPECT_LT (probe (0.0f).getBrightness(), 0.25f) << row.name << " at scale " << scale << ": pointer is dark";
            // A quarter turn off the pointer, at the same radius, must be the bright face, so the
            // dark probe above really hit the pointer and not a dark knob.
            EXPECT_GT (probe (90.0f).getBrightness(), 0.6f) << row.name << " at scale " << scale << ": face is silver";
        }
    }
}

TEST (KnobFace, EndAndMiddleTicksAreLargerAndBrighter)
{
    const auto image = knobImage (0.5f, 2.0f);
    const auto tickAt = [&] (int i) {
        // Tick i sits at 27 * i - 135 degrees, giving 11 ticks from -135 to +135; 0 and 10 are the
        // ends and 5 is the middle.
        const auto a = juce::degreesToRadians (27.0f * (float) i - 135.0f);
        // The tick ring sits lower than the knob top by half the side depth, 2.4 for a size-30
        // knob, so the probe moves down by that much.
        const auto depth = knobSideDepth (30.0f);
        return image.getPixelAt (juce::roundToInt ((50.0f + 41.1f * std::sin (a)) * 2.0f),
                                 juce::roundToInt ((45.0f + depth / 2.0f - 41.1f * std::cos (a)) * 2.0f));
    };
    // The major ticks at both the start and the middle must beat the minor tick 1 by more than 60
    // red levels.
    for (const auto major : { 0, 5 })
        EXPECT_GT (tickAt (major).getRed(), tickAt (1).getRed() + 60) << "tick " << major;
    // The knob's drop shadow falls over the lower right ticks.
    EXPECT_GT (tickAt (10).getRed(), tickAt (9).getRed() + 20) << "tick 10";
    // A minor tick must still stand out from the ground by more than 40.
    EXPECT_GT (tickAt (1).getRed(), ground.getRed() + 40) << "minor tick is drawn";
    // With ticks turned off, the spot of the top tick (logical x 50, y 45 + 2.4 - 41.1) must show
    // the bare ground within 0.02 brightness.
    EXPECT_NEAR (knobImage (0.5f, 2.0f, false).getPixelAt (juce::roundToInt (50.0f * 2.0f),
                                                           juce::roundToInt ((45.0f + 2.4f - 41.1f) * 2.0f)).getBrightness(),
                 ground.getBrightness(), 0.02f) << "no ticks when not asked";
}

TEST (LampFaces, LitGlowsAndUnlitIsDark)
{
    // A lamp of size 4 centred at (15, 15) at scale 2, so pixel (30, 30) is its centre and (30,
    // 50) lies 10 logical units below it.
    const auto lamp = [] (bool lit) {
        return test::renderAt (30, 30, 2.0f, [=] (juce::Graphics& g) { drawLamp (g, { 15, 15 }, lit, 4.0f); }, ground);
    };
    const auto lit = lamp (true), dark = lamp (false);
    test::writePng (lit, "lamp-lit-scale2");
    test::writePng (dark, "lamp-dark-scale2");
    EXPECT_GT (lit.getPixelAt (30, 30).getBrightness(), 0.8f);
    EXPECT_LT (dark.getPixelAt (30, 30).getBrightness(), 0.3f);
    // The lit lamp's glow must reach past its ring, where the unlit lamp leaves the ground.
    EXPECT_GT (lit.getPixelAt (30, 50).getBrightness(), dark.getPixelAt (30, 50).getBrightness()) << "glow outside the ring";

    // The clip lamp has no lit flag; its centre must be strongly red with little green.
    const auto clip = test::renderAt (30, 30, 2.0f, [] (juce::Graphics& g) { drawClipLamp (g, { 15, 15 }, 4.0f); }, ground);
    test::writePng (clip, "lamp-clip-scale2");
    const auto dome = clip.getPixelAt (30, 30);
    EXPECT_GT (dome.getRed(), 200);
    EXPECT_LT (dome.getGreen(), 120);
}

TEST (PearlKeyFace, LitKeyIsPressedInDarkerWithALighterShadow)
{
    const juce::Rectangle<float> r (10, 10, 30, 20);
    // A lit key's face is inset from the bezel by 0.5 at the sides and the bottom and by 1.3 at
    // the top, so it reads as pressed in; an unlit key's face is the whole rectangle.
    const auto face = pearlKeyFace (r, true);
    EXPECT_EQ (face, juce::Rectangle<float> (10.5f, 11.3f, 29.0f, 19.0f));
    EXPECT_EQ (pearlKeyFace (r, false), r);

    const auto key = [&] (bool lit) {
        // Rendered at scale 1 on white, so pixels equal logical units: (13, 28) is inside the face
        // near its lower left, (30, 33) is 3 below the key and (25, 18) is near the face's middle.
        return test::renderAt (60, 50, 1.0f, [&] (juce::Graphics& g) { drawPearlKey (g, r, makePowerIcon(), lit, 0.0f); },
                               juce::Colours::white);
    };
    const auto up = key (false), down = key (true);
    test::writePng (up, "key-up");
    test::writePng (down, "key-lit");
    EXPECT_GT (up.getPixelAt (13, 28).getBrightness(), down.getPixelAt (13, 28).getBrightness()) << "lit face is darker";
    EXPECT_GT (down.getPixelAt (30, 33).getRed(), up.getPixelAt (30, 33).getRed())
        << "lit key's shadow below the bezel is lighter";
    EXPECT_LT (up.getPixelAt (25, 18).getRed(), 60) << "the icon's ink in the middle of the face";
}

TEST (ScreenFaces, ValueCentresNumberAndUnitTogether)
{
    const juce::Rectangle<float> area (0, 0, 160, 30);
    // Renders "120" in a 160 by 30 area with the given unit and justification, so the area's
    // middle is x 80.
    const auto value = [&] (const juce::String& unit, juce::Justification justification) {
        return test::renderAt (160, 30, 1.0f, [&] (juce::Graphics& g) {
            drawScreenValue (g, area, "120", 14.0f, unit, 1.0f, justification, juce::Colours::white);
        });
    };
    // With no unit, the number's ink must be centred within 2 px on the area's middle.
    const auto alone = test::paintedBounds (value ({}, juce::Justification::centred), 60);
    EXPECT_NEAR (alone.getCentreX(), 80, 2) << "number alone centred on its own width";

    const auto withUnit = value ("Hz", juce::Justification::centred);
    test::writePng (withUnit, "screen-value-unit");
    const auto pair = test::paintedBounds (withUnit, 60);
    // With a unit, the number and unit together, not the number alone, must be centred, within 3
    // px.
    EXPECT_NEAR (pair.getCentreX(), 80, 3) << "number and unit centred together";

    const auto left = test::paintedBounds (value ("Hz", juce::Justification::centredLeft), 60);
    // Left justification must start the ink within 2 px of the area's left edge.
    EXPECT_LE (left.getX(), 2) << "left flag starts at the area's edge";

    // The unit's ink is the lighter grey, not the number's colour.
    bool greyFound = false;
    // Scans the last 8 columns of the pair's ink, where the unit ends, for an opaque pixel with
    // the unit's exact channel values; requiring full alpha keeps antialiased edges from counting.
    for (int x = pair.getRight() - 8; x < pair.getRight(); ++x)
        for (int y = 0; y < 30; ++y)
        {
            const auto c = withUnit.getPixelAt (x, y);
            greyFound = greyFound || (c.getAlpha() == 255 && c.getBlue() == 0xcc && c.getRed() == 0xc4);
        }
    EXPECT_TRUE (greyFound);
}

TEST (ScreenFaces, GlassScreenIsDarkWithALightLineBelow)
{
    const juce::Rectangle<float> r (10, 10, 80, 24);
    for (const auto finish : { Finish::Purple, Finish::Black })
    {
        // The screen spans logical y 10 to 34; at scale 2, pixel row 44 is inside the body, row 66
        // is logical 33 just inside the bottom edge and row 70 is logical 35 just below it.
        const auto image = test::renderAt (100, 44, 2.0f, [&] (juce::Graphics& g) { drawGlassScreen (g, r, finish); }, ground);
        test::writePng (image, finish == Finish::Purple ? "glass-purple-scale2" : "glass-black-scale2");
        EXPECT_LT (image.getPixelAt (100, 44).getBrightness(), 0.15f) << "screen body";
        EXPECT_GT (image.getPixelAt (100, 70).getBrightness(), image.getPixelAt (100, 66).getBrightness())
            << "light line 1.2 px under the screen";
    }
}

TEST (CaptionFace, TooWideTightensThenShrinksTo80Percent)
{
    const auto text = juce::String ("ATTACK TIME");
    // A limit of 0 gives the natural font, with its extra kerning of 0.08.
    const auto [natural, naturalWidth] = captionFont (text, 10.0f, 0.0f);
    EXPECT_FLOAT_EQ (natural.getExtraKerningFactor(), 0.08f);

    // A limit 1 px under the natural width is met by cutting the kerning to 0.03 with no change of
    // height.
    const auto [tight, tightWidth] = captionFont (text, 10.0f, naturalWidth - 1.0f);
    EXPECT_FLOAT_EQ (tight.getExtraKerningFactor(), 0.03f) << "tracking tightened first";
    EXPECT_FLOAT_EQ (tight.getHeight(), natural.getHeight()) << "a little tightening is enough";

    // At a third of the natural width, the height stops at 80 % and the result stays wider than
    // the limit rather than shrinking further.
    const auto [shrunk, shrunkWidth] = captionFont (text, 10.0f, naturalWidth / 3.0f);
    EXPECT_FLOAT_EQ (shrunk.getHeight(), natural.getHeight() * 0.8f) << "shrinks to 80 % at the least";
    EXPECT_GT (shrunkWidth, naturalWidth / 3.0f);

    const auto image = test::renderAt (120, 24, 2.0f, [&] (juce::Graphics& g) { drawCaption (g, "attack time", 60, 16, 10, 1, 0); },
                                       ground);
    test::writePng (image, "caption-scale2");
    const auto ink = test::paintedBounds (image, 0);
    // Only checks that the caption draws something; its layout is covered by the captionFont
    // checks above.
    EXPECT_FALSE (ink.isEmpty());
}

TEST (Icons, DrawIconScalesToTheShorterSideAndCentres)
{
    // A horizontal line across the middle of a 24-unit icon space, so y 12 is the icon's vertical
    // centre.
    juce::Path line;
    line.startNewSubPath (0.0f, 12.0f);
    line.lineTo (24.0f, 12.0f);
    const auto image = test::renderAt (48, 30, 1.0f, [&] (juce::Graphics& g) {
        drawIcon (g, line, { 0, 0, 48, 30 }, juce::Colours::white, 1.0f);
    });
    // 24 units at scale 1.25 span 30 px centred on x = 24; round ends add half the stroke.
    const auto ink = test::paintedBounds (image, 100);
    EXPECT_NEAR (ink.getX(), 9, 1);
    EXPECT_NEAR (ink.getRight(), 39, 1);
    // Vertically, y 12 times 1.25 lands on 15, the middle of the 30-high area.
    EXPECT_NEAR (ink.getCentreY(), 15, 1);

    // Draws the power icon into a 48 by 48 area at scale 2, so the probes read a 96 by 96 image
    // down its centre column and just beside the top.
    const auto power = test::renderAt (48, 48, 2.0f, [] (juce::Graphics& g) {
        drawIcon (g, makePowerIcon(), { 0, 0, 48, 48 }, juce::Colours::white, 2.0f);
    });
    test::writePng (power, "icon-power-scale2");
    EXPECT_GT (power.getPixelAt (48, 14).getAlpha(), 200) << "the stem at the top";
    EXPECT_EQ (power.getPixelAt (58, 24).getAlpha(), 0) << "the arc's gap beside the stem";
    EXPECT_GT (power.getPixelAt (48, 82).getAlpha(), 200) << "the arc's bottom";
}

TEST (VeskFocusRing, NothingWithoutKeyboardFocus)
{
    juce::Component widget;
    widget.setSize (40, 20);
    // The widget never gets keyboard focus, so no ring may be painted at all.
    const auto image = test::renderAt (40, 20, 1.0f, [&] (juce::Graphics& g) { drawVeskFocusRing (widget, g, 3.0f); });
    EXPECT_TRUE (test::paintedBounds (image).isEmpty());
}
}
}

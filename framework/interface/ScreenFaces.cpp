/*
 * Draws a recessed glass screen and the values shown on it. The screen gets a dark rim, a gradient
 * face, an inner shadow clipped to the face, a corner sheen and a faint line below. A value is
 * drawn as a number plus an optional unit on a shared baseline; it first loses extra kerning, then
 * shrinks within a limit, to fit its area.
 */
#include "framework/interface/ScreenFaces.h"

#include "framework/interface/CrispText.h"
#include "framework/interface/FinishPalette.h"
#include "framework/interface/Fonts.h"
#include "framework/interface/ShadowCache.h"

#include <cmath>

namespace kalvo::vesk
{
namespace
{
// The space between the number and its unit, counted only when there is a unit.
constexpr float unitGap = 3.0f;

// Holds the number and unit fonts with their measured widths, rounded up to whole pixels.
struct ValueFonts
{
    juce::Font number, unit;
    float numberWidth = 0.0f, unitWidth = 0.0f;

    void measure (const juce::String& numberText, const juce::String& unitText)
    {
        numberWidth = std::ceil (number.getStringWidthFloat (numberText));
        unitWidth = unitText.isEmpty() ? 0.0f : std::ceil (unit.getStringWidthFloat (unitText)) + unitGap;
    }

    float total() const { return numberWidth + unitWidth; }
};
}

void drawGlassScreen (juce::Graphics& g, juce::Rectangle<float> r, Finish finish)
{
    const auto& palette = finishPalette (finish);
    const auto outer = r.expanded (1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRoundedRectangle (outer.withSize (juce::jmax (outer.getWidth(), 0.0f), juce::jmax (outer.getHeight(), 0.0f)),
                            3.5f);

    // The face gradient runs vertically between two palette colours.
    g.setGradientFill ({ palette[12], 0.0f, r.getY(), palette[13], 0.0f, r.getBottom(), false });
    g.fillRoundedRectangle (r, 2.5f);

    {
        const juce::Graphics::ScopedSaveState state (g);
        juce::Path screen;
        screen.addRoundedRectangle (r, 2.5f);
        // Clipping to the face keeps the shadow and sheen inside the screen.
        g.reduceClipRegion (screen);

        juce::Path frame;
        frame.addRectangle (r.expanded (8.0f));
        frame.addRoundedRectangle (r.expanded (1.0f), 3.0f);
        // With the even-odd rule the frame is a ring from 8 pixels outside to 1 pixel outside the
        // face, so its shadow falls inward onto the face.
        frame.setUsingNonZeroWinding (false);
        drawShadow (g, frame, juce::Colours::black.withAlpha (0.9f), 6, { 0, 2 }, "glass");

        // The sheen fades from the top-left corner to 40% of the way across and down.
        g.setGradientFill ({ juce::Colours::white.withAlpha (0.07f), r.getTopLeft(), juce::Colours::transparentWhite,
                             r.getTopLeft() + juce::Point<float> (0.4f * r.getWidth(), 0.4f * r.getHeight()), false });
        g.fillRect (r);
    }

    g.setColour (palette[3].withAlpha (0.22f));
    g.drawLine (r.getX() + 3.0f, r.getBottom() + 1.2f, r.getRight() - 3.0f, r.getBottom() + 1.2f, 0.8f);
}

void drawScreenValue (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& number, float height,
                      const juce::String& unit, float alpha, juce::Justification justification, juce::Colour colour)
{
    // Small heights give the number at least 11 pixels and one more than asked for: 10 gives 11
    // and 12 gives 13, while 13 and above are unchanged. The unit is 0.72 of the requested height,
    // not of the number's.
    const auto numberHeight = height < 13.0f ? juce::jmax (height + 1.0f, 11.0f) : height;
    ValueFonts fonts { condensedFont (numberHeight, 3, true), condensedFont (0.72f * height, 2, false) };
    fonts.measure (number, unit);

    // If the value is too wide, extra kerning is dropped first. Then both fonts shrink by area
    // width over total width, but not below 0.78, so very long text can still overflow. For
    // example, an area of 50 and a total of 60 give a scale of about 0.83.
    if (fonts.total() > area.getWidth())
    {
        fonts.number.setExtraKerningFactor (0.0f);
        fonts.unit.setExtraKerningFactor (0.0f);
        fonts.measure (number, unit);
        if (fonts.total() > area.getWidth())
        {
            const auto shrink = juce::jmax (area.getWidth() / fonts.total(), 0.78f);
            fonts.number.setHeight (fonts.number.getHeight() * shrink);
            fonts.unit.setHeight (fonts.unit.getHeight() * shrink);
            fonts.measure (number, unit);
        }
    }

    // Left justification starts at the area's left edge; any other justification centres the
    // value.
    const auto x = justification.testFlags (juce::Justification::left) ? area.getX()
                                                                        : area.getCentreX() - fonts.total() / 2.0f;
    // Adding half of ascent minus descent to the centre puts the number's glyph box centred
    // vertically; the unit shares this baseline.
    const auto baseline = juce::roundToInt (area.getCentreY()
                                            + (fonts.number.getAscent() - fonts.number.getDescent()) / 2.0f);

    g.setColour (colour.withMultipliedAlpha (alpha));
    g.setFont (fonts.number);
    kalvo::drawLineOfTextCrisp (g, number, juce::roundToInt (x), baseline, juce::Justification::left);

    if (unit.isNotEmpty())
    {
        // The unit uses a fixed colour rather than the given one, with the same alpha.
        g.setColour (juce::Colour (0xffc4c4cc).withMultipliedAlpha (alpha));
        g.setFont (fonts.unit);
        kalvo::drawLineOfTextCrisp (g, unit, juce::roundToInt (x + fonts.numberWidth + unitGap), baseline,
                                    juce::Justification::left);
    }
}
}

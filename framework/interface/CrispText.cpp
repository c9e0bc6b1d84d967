/*
 * Draws text with each glyph shifted onto the device pixel grid, for fitted areas, for single
 * lines on a baseline and for lines squeezed into a width. The width helpers round up to whole
 * pixels, and a focus ring outlines a control in the theme's accent colour.
 */
#include "framework/interface/CrispText.h"

#include "framework/interface/Theme.h"

#include <cmath>

namespace kalvo
{
namespace
{
float measuredWidth (const juce::Font& font, const juce::String& text)
{
    // Rounding up means a width just past a pixel boundary is never reported short.
    return std::ceil (font.getStringWidthFloat (text));
}
}

int wholeTextWidth (const juce::Font& font, const juce::String& text)
{
    return static_cast<int> (measuredWidth (font, text));
}

void drawSnappedGlyphs (juce::Graphics& g, juce::GlyphArrangement& glyphs)
{
    // The scale is floored at 0.25 so snap never divides by zero. At scale 2, a left edge of 10.3
    // snaps to round(20.6) / 2 = 10.5.
    const auto scale = juce::jmax (g.getInternalContext().getPhysicalPixelScaleFactor(), 0.25f);
    const auto snap = [scale] (float v) { return std::round (v * scale) / scale; };

    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        auto& glyph = glyphs.getGlyph (i);
        // Only the left edge and baseline are snapped; each glyph keeps its shape and is just
        // moved by the rounding difference.
        glyph.moveBy (snap (glyph.getLeft()) - glyph.getLeft(), snap (glyph.getBaselineY()) - glyph.getBaselineY());
    }
    glyphs.draw (g);
}

void drawFittedTextCrisp (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                          juce::Justification justification, int maximumLines, float minimumHorizontalScale)
{
    // Returns before any layout for empty text or area, and when the area lies outside the clip.
    if (text.isEmpty() || area.isEmpty() || ! g.clipRegionIntersects (area))
        return;

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (g.getCurrentFont(), text, (float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                          (float) area.getHeight(), justification, maximumLines, minimumHorizontalScale);
    drawSnappedGlyphs (g, glyphs);
}

void drawLineOfTextCrisp (juce::Graphics& g, const juce::String& text, int x, int baselineY,
                          juce::Justification justification)
{
    if (text.isEmpty())
        return;

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (g.getCurrentFont(), text, (float) x, (float) baselineY);

    // The width includes whitespace, so a trailing space counts when the line is right-aligned or
    // centred.
    const auto width = glyphs.getBoundingBox (0, -1, true).getWidth();
    if (justification.testFlags (juce::Justification::right))
        glyphs.moveRangeOfGlyphs (0, -1, -width, 0.0f);
    else if (justification.testFlags (juce::Justification::horizontallyCentred))
        glyphs.moveRangeOfGlyphs (0, -1, -width / 2.0f, 0.0f);

    drawSnappedGlyphs (g, glyphs);
}

juce::Font squeezedFont (juce::Font font, const juce::String& text, float width)
{
    auto textWidth = measuredWidth (font, text);
    if (textWidth <= width)
        return font;

    // jmin drops positive tracking but keeps negative tracking. A text 130 wide for a width of 100
    // then scales by 0.8, not 0.77, and may still be too wide.
    font.setExtraKerningFactor (juce::jmin (font.getExtraKerningFactor(), 0.0f));
    textWidth = measuredWidth (font, text);
    if (textWidth > width)
        font.setHeight (font.getHeight() * juce::jmax (width / textWidth, 0.8f));
    return font;
}

void drawTextSqueezed (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                       juce::Justification justification, bool useEllipsis)
{
    if (text.isEmpty() || area.getWidth() <= 0.0f || area.getHeight() <= 0.0f
        || ! g.clipRegionIntersects (area.getSmallestIntegerContainer()))
        return;

    const auto font = squeezedFont (g.getCurrentFont(), text, area.getWidth());
    juce::GlyphArrangement glyphs;
    // The baseline sits one ascent below the area's top. Anything still too wide is cut by the
    // curtailing, and justifyGlyphs then places the line within the area.
    glyphs.addCurtailedLineOfText (font, text, area.getX(), area.getY() + font.getAscent(), area.getWidth(),
                                   useEllipsis);
    glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          justification);
    drawSnappedGlyphs (g, glyphs);
}

void drawFocusRing (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    const auto ring = area.expanded (3.0f);
    g.setColour (theme().accentTextColour());
    // The size is clamped at zero for an area with a negative size, and the corner grows by the
    // same 3 px so the ring stays concentric with the control.
    g.drawRoundedRectangle (ring.withSize (juce::jmax (ring.getWidth(), 0.0f), juce::jmax (ring.getHeight(), 0.0f)),
                            cornerSize + 3.0f, 2.0f);
}
}

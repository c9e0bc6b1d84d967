#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kalvo
{
/** Text fitted into an area, in the context's current font and colour, glyphs snapped to device pixels. */
void drawFittedTextCrisp (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                          juce::Justification justification, int maximumLines, float minimumHorizontalScale);

/** One line on a baseline: right-aligned ends at x, horizontally centred centres on x, otherwise starts at x. */
void drawLineOfTextCrisp (juce::Graphics& g, const juce::String& text, int x, int baselineY,
                          juce::Justification justification);

/** One line that must fit its area: tracking dropped, then shrunk to 80 % at most, then curtailed. */
void drawTextSqueezed (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                       juce::Justification justification, bool useEllipsis);

/** The font drawTextSqueezed lays a text out in: without positive tracking, then shrunk, when too wide. */
juce::Font squeezedFont (juce::Font font, const juce::String& text, float width);

/** The width of a one-line text in whole pixels, rounded up. */
int wholeTextWidth (const juce::Font& font, const juce::String& text);

/** Moves every glyph onto the context's device pixel grid, then draws the arrangement. */
void drawSnappedGlyphs (juce::Graphics& g, juce::GlyphArrangement& glyphs);

/** The keyboard-focus outline of buttons and chips, 3 px outside the area. */
void drawFocusRing (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);
}

/*
 * Lays out and draws engraved upper-case captions. captionFont starts from a tracked condensed
 * font and loosens it to fit, and drawCaption centres the resulting width and paints a dark, lower
 * copy under a light one.
 */
#include "framework/interface/CaptionFace.h"

#include "framework/interface/CrispText.h"
#include "framework/interface/Fonts.h"

#include <cmath>

namespace kalvo::vesk
{
namespace
{
float captionWidth (const juce::Font& font, const juce::String& text)
{
    return font.getStringWidthFloat (text) - font.getExtraKerningFactor() * font.getHeight();
}
}

std::pair<juce::Font, float> captionFont (const juce::String& upperText, float height, float maxWidth)
{
    auto font = condensedFont (height, 3, false).withExtraKerningFactor (0.08f);
    auto width = captionWidth (font, upperText);
    if (maxWidth > 0.0f && width > maxWidth)
    {
        font.setExtraKerningFactor (0.03f);
        width = captionWidth (font, upperText);
        if (width > maxWidth)
        {
            // The shrink is capped at 0.8, so a caption that needs more stays wider than maxWidth:
            // a width of 120 against 80 scales by 0.8, not 0.67.
            font.setHeight (font.getHeight() * juce::jmax (maxWidth / width, 0.8f));
            width = captionWidth (font, upperText);
        }
    }
    return { font, width };
}

void drawCaption (juce::Graphics& g, const juce::String& text, float centreX, float baselineY, float height,
                  float alpha, float maxWidth)
{
    const auto upper = text.toUpperCase();
    const auto [font, width] = captionFont (upper, height, maxWidth);
    // The centring uses the measured width, so the trailing tracking does not push the caption off
    // centre.
    const auto x = juce::roundToInt (centreX - width / 2.0f);

    g.setFont (font);
    g.setColour (juce::Colours::black.withAlpha (0.35f * alpha));
    // The shadow copy is 0.8 px lower, rounded to a whole pixel, at 35 % of the caption's alpha.
    kalvo::drawLineOfTextCrisp (g, upper, x, juce::roundToInt (baselineY + 0.8f), juce::Justification::left);
    g.setColour (juce::Colour (0xfff2f2f5).withAlpha (alpha));
    kalvo::drawLineOfTextCrisp (g, upper, x, juce::roundToInt (baselineY), juce::Justification::left);
}
}

/*
 * Maps decibels to heights on a meter screen and builds the paints for its bars. MeterScale::dbToY
 * is the one mapping used by the mark picker, by the fill gradient (which places its colour stops
 * at the y of fixed levels) and by the meter painter. The sheen is a fixed horizontal gradient,
 * and snapToPixels rounds edges onto device pixels.
 */
#include "framework/interface/MeterScale.h"

#include <cmath>

namespace kalvo::vesk
{
namespace
{
const juce::Colour sheenDark (16, 14, 24);
}

float MeterScale::dbToY (float db) const noexcept
{
    // This is piecewise linear: 0 to -24 dB fills the first 62 % of the usable height, -24 to -60
    // dB the other 38 %; e.g. -12 dB gives p = 0.31, and -42 dB gives 0.62 + 18/36 * 0.38 = 0.81.
    const auto p = db > -24.0f ? (-db / 24.0f) * 0.62f : 0.62f + (-db - 24.0f) / 36.0f * 0.38f;
    return area.getY() + inset + (area.getHeight() - 2.0f * inset) * juce::jlimit (0.0f, 1.0f, p);
}

std::vector<int> MeterScale::marks() const
{
    // The screen height is divided by 0.8 before a mark set is picked; e.g. a 240 px screen counts
    // as 300, which is not above 300, so it gets the middle set of eight marks.
    const auto h = area.getHeight() / 0.8f;
    if (h > 300.0f)
        return { 0, 3, 6, 9, 12, 18, 24, 36, 48, 60 };
    if (h > 260.0f)
        return { 0, 3, 6, 12, 18, 24, 36, 60 };
    return { 0, 6, 12, 24, 60 };
}

juce::ColourGradient makeMeterGradient (const MeterScale& scale, float alpha)
{
    const auto bottom = scale.dbToY (-60.0f);
    const auto top = scale.dbToY (0.0f);
    juce::ColourGradient gradient (juce::Colour (0xff6e6a80).withMultipliedAlpha (alpha), 0.0f, bottom,
                                   juce::Colour (0xfff6f4fa).withMultipliedAlpha (alpha), 0.0f, top, false);
    const auto span = bottom - top;
    // The stops at -24 and -9 dB are added only when the span exceeds a pixel, so the division by
    // span never runs on a collapsed screen.
    if (span > 1.0f)
    {
        gradient.addColour ((bottom - scale.dbToY (-24.0f)) / span, juce::Colour (0xffa6a2b6).withMultipliedAlpha (alpha));
        gradient.addColour ((bottom - scale.dbToY (-9.0f)) / span, juce::Colour (0xffd6d3e0).withMultipliedAlpha (alpha));
    }
    return gradient;
}

juce::ColourGradient makeMeterSheenGradient (float x, float width)
{
    juce::ColourGradient gradient (sheenDark.withAlpha (0.34f), x, 0.0f, sheenDark.withAlpha (0.42f), x + width, 0.0f, false);
    gradient.addColour (0.16, sheenDark.withAlpha (0.08f));
    gradient.addColour (0.36, juce::Colours::white.withAlpha (0.16f));
    gradient.addColour (0.58, sheenDark.withAlpha (0.0f));
    gradient.addColour (0.84, sheenDark.withAlpha (0.18f));
    return gradient;
}

float snapToPixels (float y, float s) noexcept
{
    // For example, y = 10.3 at scale 2 rounds to 21 device pixels and comes back as 10.5.
    return std::round (y * s) / s;
}
}

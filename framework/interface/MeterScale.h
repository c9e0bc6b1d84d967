#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace kalvo::vesk
{
/** The dB scale of a peak meter screen: 0 dB near the top, -24 dB at 62 % of the usable height,
    -60 dB near the bottom, with the marks that fit its height. */
struct MeterScale
{
    /** The meter screen. */
    juce::Rectangle<float> area;

    /** The usable part of the screen starts and ends this far inside it. */
    static constexpr float inset = 4.8f;

    /** The y of a level in dB; levels above 0 dB stay at the top, below -60 dB at the bottom. */
    float dbToY (float db) const noexcept;
    /** The y where the usable height ends. */
    float usableBottom() const noexcept { return area.getBottom() - inset; }
    /** The marks (dB below full scale) to label: more of them on a taller screen. */
    std::vector<int> marks() const;
};

/** The vertical fill of a meter bar, dark at -60 dB to bright at 0 dB, alphas scaled by alpha. */
juce::ColourGradient makeMeterGradient (const MeterScale& scale, float alpha);

/** The horizontal sheen across a meter bar of the given x and width. */
juce::ColourGradient makeMeterSheenGradient (float x, float width);

/** y moved onto the physical pixel grid of scale s. */
float snapToPixels (float y, float s) noexcept;
}

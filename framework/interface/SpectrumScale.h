#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace kalvo
{
/** Where frequencies and levels lie in a spectrum plot: a logarithmic frequency axis across the area and
    a linear dB axis from bottomDb at its bottom to topDb at its top. */
struct SpectrumScale
{
    /** The plot, in the analyzer's coordinates. */
    juce::Rectangle<float> area;
    /** Frequencies at the left and right edges, in Hz. */
    float minFrequency = 20.0f, maxFrequency = 20000.0f;
    /** Levels at the bottom and top edges, in dB. */
    float bottomDb = -84.0f, topDb = 6.0f;

    /** x of a frequency, not clamped. */
    float xForFrequency (float frequency) const;
    /** y of a level, not clamped. */
    float yForLevel (float levelDb) const;
    /** y of a display point's level: clamped to the area, with 2 px below it so that the floor hides. */
    float yForPoint (float levelDb) const;
    /** x of display point i (one point per 2 px). */
    float xForPoint (int index) const;
    /** Frequency at the centre of display point i. */
    float pointFrequency (int index) const;
};

/** The curve through display points, or that curve closed along the bottom for filling. */
juce::Path makeSpectrumPath (const std::vector<float>& values, const SpectrumScale& scale, bool closed);
}

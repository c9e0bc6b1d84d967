#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kalvo::vesk
{
/** An engraved upper-case caption centred on centreX; tightened, then shrunk to 80 % at most, to fit
    maxWidth when that is above 0. */
void drawCaption (juce::Graphics& g, const juce::String& text, float centreX, float baselineY, float height,
                  float alpha, float maxWidth);

/** The font a caption is drawn in, and its width without the tracking after the last letter. */
std::pair<juce::Font, float> captionFont (const juce::String& upperText, float height, float maxWidth);
}

#pragma once

#include "framework/interface/FinishPalette.h"

#include <cstdint>

namespace kalvo::vesk
{
/** The generator state a card's texture starts from. */
std::uint32_t cardGeneratorSeed (int seedIndex);

/** Renders a panel card of size (pixels) at scale times its size, with a 32 px margin for its shadows.
    The texture depends only on size, scale, finish and seed index. */
juce::Image renderCardImage (juce::Point<int> size, float scale, Finish finish, int seedIndex,
                             juce::Point<float> light, float chamfer);

/** Fills an RGB texture of width x height units at pixelsPerUnit with the finish's noise, contours, flow
    lines, glows, dots and scratches, drawing its randomness from state. */
void renderCardTexture (juce::Image& texture, float width, float height, float pixelsPerUnit, Finish finish,
                        std::uint32_t& state);

/** One screw head with its shadow, rim and hexagon socket, turned by its index. */
void drawScrew (juce::Graphics& g, juce::Point<float> centre, int index, const FinishColours& palette);
}

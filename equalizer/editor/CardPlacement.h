#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quirn
{
/** The band panel's main card. */
inline constexpr int bandCardWidth = 389;
inline constexpr int bandCardHeight = 133;

/** The x of a card of bandCardWidth whose top is cardTop in a panel of panelWidth: centred, unless it
    would cover the node-and-label box bandBounds (with 10 px clearance, reaching within 6 px above the
    card); then beside the box on the side nearer reference, keeping 8 px from the panel's edges where it can. */
float placeCardX (float panelWidth, float cardTop, juce::Rectangle<float> bandBounds, float reference);
}

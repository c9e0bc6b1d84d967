#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kalvo::vesk
{
/** The machined silver knob: ticks, shadows, side, face, grip bar and pointer for a value 0..1 (clamped)
    and a hover amount 0..1; centre and radius snap to device pixels. */
void drawProductKnob (juce::Graphics& g, juce::Point<float> centre, float radius, float value, bool ticks,
                      float hover);

/** The depth of a knob's side below its face. */
float knobSideDepth (float radius);

/** The blur radius of a knob's soft shadow. */
int knobShadowRadius (float radius);

/** The pointer direction for a value: from -135 degrees at 0 through straight up to +135 degrees at 1. */
juce::Point<float> knobPointerDirection (float value);
}

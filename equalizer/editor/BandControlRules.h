#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quirn
{
/** A "dyn" value smaller than this counts as a static band. */
inline constexpr float dynamicRangeThreshold = 0.05f;

/** True for Low Cut and High Cut. */
bool isCutType (int type);

/** True for the types that can be dynamic: Bell, Low Shelf and High Shelf. */
bool allowsDynamics (int type);

/** Q one wheel notch further: steps grow above Q 2 and shrink below 1 kHz, finer when fine; clamped to
    0.025..40. Q 1 at 1 kHz gives 1.0534 up and 0.9493 down. */
float qWheelStep (float q, float frequencyHz, int direction, bool fine);

/** The Q a reset goes to for a "type" index: 0.70710677 for the cuts, 1 otherwise. */
float defaultQForType (int type);

/** Steps the normalised 7-choice ratio over 2.5 : 1 in the direction of travel from previous. */
float snapRatioKnob (float proposed, float previous);

/** The small curve of a "type" index for the type dropdown, on a 20 x 15 grid; a Bell for any other index. */
juce::Path bandTypeGlyph (int type);
}

#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace kalvo
{
/** A stored number clamped to lo..hi; fallback when it is absent, not a number or not finite. */
int readClampedInt (const juce::var& stored, int lo, int hi, int fallback) noexcept;

/** A stored number clamped to lo..hi; fallback when it is absent, not a number or not finite. */
float readClampedFloat (const juce::var& stored, float lo, float hi, float fallback) noexcept;

/** Keeps only the first of each property name on every node of tree. XML with a repeated
    attribute gives a node two properties of one name; reads see the first, writes change
    the first, and a saved copy would still carry the other. */
void keepFirstOfEachProperty (juce::ValueTree tree);

/** Moves tree's PARAM children into the order of the IDs in order, ahead of every other child. The
    parameter state makes them in its own order (by ID); a saved state lists them as the
    parameters run. */
void putParametersInOrder (juce::ValueTree tree, const juce::StringArray& order);
}

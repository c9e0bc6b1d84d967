#pragma once

#include <juce_core/juce_core.h>

namespace kalvo
{
/** A stored number clamped to lo..hi; fallback when it is absent, not a number or not finite. */
int readClampedInt (const juce::var& stored, int lo, int hi, int fallback) noexcept;

/** A stored number clamped to lo..hi; fallback when it is absent, not a number or not finite. */
float readClampedFloat (const juce::var& stored, float lo, float hi, float fallback) noexcept;
}

#pragma once

#include "framework/interface/Finish.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace kalvo::vesk
{
/** Fourteen colours of a finish: texture base (0-2), inks (3, 4), body (5-8), screw (9-11), glass (12, 13). */
using FinishColours = std::array<juce::Colour, 14>;

/** The constant palette of a finish. */
const FinishColours& finishPalette (Finish finish);
}

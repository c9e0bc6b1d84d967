#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quirn
{
/** The pixel scale the display's image caches render at: the context's physical scale clamped to lo..hi,
    held by the enclosing editor shell at its value from before a live resize while the resize lasts. */
float stableDisplayScale (juce::Graphics& g, juce::Component& component, float lo, float hi);
}

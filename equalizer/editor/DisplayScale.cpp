/*
 * Passes the display's request for a cache scale, with its clamp bounds, to the framework's held
 * display scale.
 */
#include "equalizer/editor/DisplayScale.h"

#include "framework/interface/PanelCard.h"

namespace quirn
{
float stableDisplayScale (juce::Graphics& g, juce::Component& component, float lo, float hi)
{
    return kalvo::vesk::heldDisplayScale (g, component, lo, hi);
}
}

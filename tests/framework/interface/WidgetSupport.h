#pragma once

#include "framework/interface/Theme.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace kalvo::test
{
/** Counts the change gestures the host sees on one parameter. */
struct GestureCounter final : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }
    int begun = 0, ended = 0;
};

/** A mouse event on component at (x, y) in its coordinates, with the given modifier keys. */
inline juce::MouseEvent mouseAt (juce::Component& component, float x, float y,
                                 juce::ModifierKeys modifiers = juce::ModifierKeys(), int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, modifiers,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                             now, { x, y }, now, clicks, false);
}

/** A press and release at the same point. */
inline void click (juce::Component& component, float x, float y, juce::ModifierKeys modifiers = juce::ModifierKeys())
{
    const auto event = mouseAt (component, x, y, modifiers);
    component.mouseDown (event);
    component.mouseUp (event);
}

/** Fills the themes with the product skin, as an editor does before its widgets paint. */
inline void useProductSkin()
{
    Accent accent;
    applySkin (productSkin, accent);
}

/** Runs the accessibility press of a handler; false when it has none. */
inline bool accessibilityPress (juce::AccessibilityHandler& handler)
{
    return handler.getActions().invoke (juce::AccessibilityActionType::press);
}
}

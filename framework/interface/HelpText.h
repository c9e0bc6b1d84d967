#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kalvo
{
/** The component property that holds a control's help text for the footer bar. */
extern const juce::Identifier helpProperty;

/** Sets a control's help text: the property "kalvoHelp" and its accessibility description. */
void setHelp (juce::Component& component, const juce::String& text);

/** The help text of a control; empty when none was set. */
juce::String getHelp (const juce::Component& component);
}

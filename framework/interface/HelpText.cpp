/*
 * Stores a control's help text as a component property, read back by getHelp, and as its
 * accessibility description.
 */
#include "framework/interface/HelpText.h"

namespace kalvo
{
const juce::Identifier helpProperty ("kalvoHelp");

void setHelp (juce::Component& component, const juce::String& text)
{
    component.getProperties().set (helpProperty, text);
    component.setDescription (text);
}

juce::String getHelp (const juce::Component& component)
{
    return component.getProperties()[helpProperty].toString();
}
}

/*
 * Builds accessibility handlers whose only action is press. PressHandler stores an optional state
 * function and answers getCurrentState with it, falling back to the base handler when the function
 * is empty. pressHandler builds one without interfaces. pressHandlerWithText instead gives it a
 * read-only TextValue as its value interface and no state function. checkableState and
 * makeControlFocusable are the small shared pieces that controls combine with these handlers.
 */
#include "framework/interface/WidgetAccessibility.h"

namespace kalvo
{
PressHandler::PressHandler (juce::Component& owner, juce::AccessibilityRole handlerRole, std::function<void()> press,
                            std::function<juce::AccessibleState()> state, Interfaces handlerInterfaces)
    : juce::AccessibilityHandler (owner, handlerRole,
                                  juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press,
                                                                          std::move (press)),
                                  std::move (handlerInterfaces)),
      stateFunction (std::move (state))
{
}

juce::AccessibleState PressHandler::getCurrentState() const
{
    // Without a state function the base class's state is used, so handlers built by
    // pressHandlerWithText report the ordinary component state.
    return stateFunction ? stateFunction() : juce::AccessibilityHandler::getCurrentState();
}

std::unique_ptr<juce::AccessibilityHandler> pressHandler (juce::Component& component, juce::AccessibilityRole role,
                                                          std::function<void()> press,
                                                          std::function<juce::AccessibleState()> state)
{
    return std::make_unique<PressHandler> (component, role, std::move (press), std::move (state));
}

TextValue::TextValue (std::function<juce::String()> provider) : textProvider (std::move (provider)) {}

bool TextValue::isReadOnly() const
{
    return true;
}

juce::String TextValue::getCurrentValueAsString() const
{
    return textProvider ? textProvider() : juce::String();
}

// Writes from assistive tools are dropped, matching isReadOnly.
void TextValue::setValueAsString (const juce::String&) {}

std::unique_ptr<juce::AccessibilityHandler> pressHandlerWithText (juce::Component& component,
                                                                  juce::AccessibilityRole role,
                                                                  std::function<void()> press,
                                                                  std::function<juce::String()> textProvider)
{
    // Declared as the value-interface pointer type, which is the form the handler's Interfaces
    // holder takes.
    std::unique_ptr<juce::AccessibilityValueInterface> value = std::make_unique<TextValue> (std::move (textProvider));
    // The state is nullptr, so getCurrentState falls back to the base class.
    return std::make_unique<PressHandler> (component, role, std::move (press), nullptr, std::move (value));
}

juce::AccessibleState checkableState (bool on)
{
    const auto state = juce::AccessibleState().withCheckable();
    // Every on/off control reports as checkable, and adds checked only while it is on.
    return on ? state.withChecked() : state;
}

void makeControlFocusable (juce::Component& component)
{
    component.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    component.setWantsKeyboardFocus (true);
    // A click does not move focus, so the focus ring appears through keyboard navigation rather
    // than through pointer use.
    component.setMouseClickGrabsKeyboardFocus (false);
}
}

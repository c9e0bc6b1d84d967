#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace kalvo
{
/** An accessibility handler whose one action is press; its state comes from a function when one is given. */
class PressHandler : public juce::AccessibilityHandler
{
public:
    /** A handler for component in role; press runs on the press action, state (optional) answers getCurrentState. */
    PressHandler (juce::Component& owner, juce::AccessibilityRole handlerRole, std::function<void()> press,
                  std::function<juce::AccessibleState()> state, Interfaces handlerInterfaces = {});

    /** The state function's result when it is set, else the ordinary state. */
    juce::AccessibleState getCurrentState() const override;

private:
    std::function<juce::AccessibleState()> stateFunction;
};

/** A PressHandler without interfaces. */
std::unique_ptr<juce::AccessibilityHandler> pressHandler (juce::Component& component, juce::AccessibilityRole role,
                                                          std::function<void()> press,
                                                          std::function<juce::AccessibleState()> state);

/** A read-only value whose text comes from a function; empty when the function is empty. */
class TextValue : public juce::AccessibilityTextValueInterface
{
public:
    /** Reads its text from provider. */
    explicit TextValue (std::function<juce::String()> provider);

    /** Always true: screen readers cannot type into it. */
    bool isReadOnly() const override;
    /** The provider's text, or an empty string without one. */
    juce::String getCurrentValueAsString() const override;
    /** Ignored: the value is read-only. */
    void setValueAsString (const juce::String&) override;

private:
    std::function<juce::String()> textProvider;
};

/** A PressHandler whose value interface reads its text from textProvider. */
std::unique_ptr<juce::AccessibilityHandler> pressHandlerWithText (juce::Component& component,
                                                                  juce::AccessibilityRole role,
                                                                  std::function<void()> press,
                                                                  std::function<juce::String()> textProvider);

/** The state of an on/off control: checkable, plus checked while on. */
juce::AccessibleState checkableState (bool on);

/** Sets what every control shares: a pointing-hand cursor and keyboard focus that a click does not take. */
void makeControlFocusable (juce::Component& component);
}

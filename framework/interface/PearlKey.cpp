/*
 * Handles the pearl key's input and painting. A mouse down, Return and the accessibility press all
 * go through press, which calls onClick and then repaints. The lit state is pulled from
 * litProvider at every paint and accessibility state query, and hover only brightens the face.
 */
#include "framework/interface/PearlKey.h"

#include "framework/interface/PearlKeyFace.h"
#include "framework/interface/PointerHold.h"
#include "framework/interface/VeskFocusRing.h"
#include "framework/interface/WidgetAccessibility.h"

namespace kalvo::vesk
{
PearlKey::PearlKey (juce::Path iconPath, const juce::String& title) : icon (std::move (iconPath))
{
    setTitle (title);
    makeControlFocusable (*this);
}

void PearlKey::press()
{
    // Without onClick, a press only repaints.
    if (onClick)
        onClick();
    repaint();
}

bool PearlKey::isLit() const
{
    return litProvider ? litProvider() : false;
}

void PearlKey::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void PearlKey::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void PearlKey::mouseDown (const juce::MouseEvent&)
{
    press();
}

bool PearlKey::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::returnKey)
        return false;
    // Return is always consumed, but it presses only while isPointerHeld is false.
    if (! isPointerHeld())
        press();
    return true;
}

void PearlKey::paint (juce::Graphics& g)
{
    drawPearlKey (g, getLocalBounds().toFloat().reduced (2.5f), icon, isLit(), hover ? 1.0f : 0.0f);
    drawVeskFocusRing (*this, g, 2.0f);
}

std::unique_ptr<juce::AccessibilityHandler> PearlKey::createAccessibilityHandler()
{
    // The role is chosen from litProvider at the moment the handler is created.
    if (! litProvider)
        return pressHandler (*this, juce::AccessibilityRole::button, [this] { press(); }, nullptr);
    return pressHandler (*this, juce::AccessibilityRole::toggleButton, [this] { press(); },
                         [this] { return checkableState (isLit()); });
}
}

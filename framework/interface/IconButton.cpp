/*
 * Implements the header's icon buttons. The mouse and key handlers keep the hover and pressed
 * flags for painting and fire clicks, and every click path goes through clickWhenAllowed, which
 * requires both onClick and available. Disabling the button clears both flags and blocks mouse and
 * Return clicks, while available dims the icon and gates every click, including the accessibility
 * press.
 */
#include "framework/interface/IconButton.h"

#include "framework/interface/CrispText.h"
#include "framework/interface/HelpText.h"
#include "framework/interface/Icons.h"
#include "framework/interface/PointerHold.h"
#include "framework/interface/Theme.h"
#include "framework/interface/WidgetAccessibility.h"

namespace kalvo
{
IconButton::IconButton (juce::Path iconPath, const juce::String& help) : icon (std::move (iconPath))
{
    setHelp (*this, help);
    setTitle (help.upToFirstOccurrenceOf (":", false, false));
    makeControlFocusable (*this);
}

void IconButton::mouseEnter (const juce::MouseEvent&)
{
    // Hover only turns on while the button is enabled, so a disabled button never shows the
    // highlight.
    hover = isEnabled();
    repaint();
}

void IconButton::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void IconButton::mouseDown (const juce::MouseEvent&)
{
    pressed = isEnabled();
    repaint();
}

void IconButton::mouseUp (const juce::MouseEvent& event)
{
    pressed = false;
    repaint();
    // The click fires on release only when the pointer is still inside, so dragging off the button
    // cancels it.
    if (getLocalBounds().contains (event.getPosition()) && isEnabled())
        clickWhenAllowed();
}

void IconButton::enablementChanged()
{
    hover = false;
    pressed = false;
    repaint();
}

bool IconButton::keyPressed (const juce::KeyPress& key)
{
    // Keys other than Return return false so they pass on to the parents. Return is consumed even
    // when the click is blocked.
    if (key != juce::KeyPress::returnKey)
        return false;
    // While isPointerHeld() reports true, Return does not click.
    if (isEnabled() && ! isPointerHeld())
        clickWhenAllowed();
    return true;
}

void IconButton::clickWhenAllowed()
{
    if (onClick && available)
        onClick();
}

void IconButton::paint (juce::Graphics& g)
{
    const auto& palette = theme();
    const auto plate = getLocalBounds().toFloat().reduced (1.0f);
    constexpr auto corner = 5.0f;
    if (hover && available)
    {
        g.setColour (palette.controlFill.withAlpha (pressed ? 1.0f : 0.7f));
        g.fillRoundedRectangle (plate, corner);
    }
    if (hasKeyboardFocus (false))
        drawFocusRing (g, plate.reduced (3.0f), corner);

    // An unavailable button uses the faint colour whatever the hover state; otherwise hover
    // brightens the icon from secondary to primary.
    const auto colour = ! available ? palette.textFaint : (hover ? palette.textPrimary : palette.textSecondary);
    drawIcon (g, icon, plate.reduced (0.2f * plate.getHeight()), colour, 1.7f);
}

std::unique_ptr<juce::AccessibilityHandler> IconButton::createAccessibilityHandler()
{
    return pressHandler (*this, juce::AccessibilityRole::button, [this] { clickWhenAllowed(); }, nullptr);
}
}

/*
 * Draws a pill-shaped on/off chip and keeps its state either through a ParameterAttachment or
 * locally. With a parameter, changes reach the chip through syncToggleChipFromParameter; without
 * one, toggle flips the state itself. Mouse release, the Return key and the accessibility press
 * all lead to toggle, while setOn lets the owner set the state silently. Every state or hover
 * change only sets an animation target. The vblank attachment calls animateToggleChip on each
 * frame, which eases the current values toward those targets, and paint draws from the current
 * values.
 */
#include "framework/interface/ToggleChip.h"

#include "framework/interface/CrispText.h"
#include "framework/interface/Fonts.h"
#include "framework/interface/Icons.h"
#include "framework/interface/LabelCase.h"
#include "framework/interface/PointerHold.h"
#include "framework/interface/Theme.h"
#include "framework/interface/WidgetAccessibility.h"

namespace kalvo
{
ToggleChip::ToggleChip (const juce::String& labelText, juce::RangedAudioParameter* parameter,
                        juce::UndoManager* undoManager)
    : label (labelText),
      vblank (this, [this] { animateToggleChip (juce::Time::getMillisecondCounterHiRes() / 1000.0); })
{
    makeControlFocusable (*this);
    setTitle (label);
    if (parameter != nullptr)
    {
        attachment = std::make_unique<juce::ParameterAttachment> (
            *parameter, [this] (float value) { syncToggleChipFromParameter (value); }, undoManager);
        // The initial update sets on from the parameter; the next line then snaps the animation so
        // that a new chip does not glide into place.
        attachment->sendInitialUpdate();
        stateAnimation.current = stateAnimation.target = on ? 1.0f : 0.0f;
    }
}

void ToggleChip::toggle()
{
    if (attachment != nullptr)
    {
        // The chip's state is not flipped here: it follows when the attachment reports the new
        // parameter value to syncToggleChipFromParameter.
        attachment->setValueAsCompleteGesture (on ? 0.0f : 1.0f);
    }
    else
    {
        on = ! on;
        stateAnimation.target = on ? 1.0f : 0.0f;
        repaint();
    }
    if (onToggle)
        onToggle (on);
}

void ToggleChip::setOn (bool shouldBeOn)
{
    on = shouldBeOn;
    stateAnimation.target = on ? 1.0f : 0.0f;
    repaint();
}

void ToggleChip::setLabel (const juce::String& text)
{
    if (text == label)
        return;
    label = text;
    setTitle (label);
    repaint();
}

void ToggleChip::setIcon (const juce::Path& path)
{
    icon = path;
    hasIcon = true;
    repaint();
}

void ToggleChip::setAlertStyle (bool shouldUseAlert)
{
    alertStyle = shouldUseAlert;
    repaint();
}

void ToggleChip::syncToggleChipFromParameter (float value)
{
    // Any value at or above half counts as on, so 0.7 gives on and 0.3 gives off.
    on = value >= 0.5f;
    stateAnimation.target = on ? 1.0f : 0.0f;
    repaint();
}

void ToggleChip::animateToggleChip (double nowSeconds)
{
    const auto dt = frameClock.advance (nowSeconds);
    const auto hoverMoved = smoothTowards (hoverAnimation, dt);
    const auto stateMoved = smoothTowards (stateAnimation, dt);
    // Repaints only while an animation is still moving, so a settled chip asks for no frames of
    // drawing.
    if (hoverMoved || stateMoved)
        repaint();
}

void ToggleChip::mouseEnter (const juce::MouseEvent&)
{
    // A disabled chip never gains a hover highlight.
    hoverAnimation.target = isEnabled() ? 1.0f : 0.0f;
}

void ToggleChip::mouseExit (const juce::MouseEvent&)
{
    hoverAnimation.target = 0.0f;
}

void ToggleChip::mouseUp (const juce::MouseEvent& event)
{
    // A release outside the chip cancels the click, as with ordinary buttons.
    if (! isEnabled() || ! getLocalBounds().contains (event.getPosition()))
        return;
    // Alt diverts the click only when a handler is set; otherwise an Alt-click toggles like any
    // other click.
    if (onAltClick && event.mods.isAltDown())
        onAltClick();
    else
        toggle();
}

void ToggleChip::enablementChanged()
{
    // Clears hover so that a chip disabled under the pointer does not stay lit.
    hoverAnimation.target = 0.0f;
    repaint();
}

bool ToggleChip::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::returnKey)
        return false;
    // Return is reported as handled even when the chip is disabled or the pointer is held, so the
    // key does not travel to a parent.
    if (isEnabled() && ! isPointerHeld())
        toggle();
    return true;
}

void ToggleChip::paint (juce::Graphics& g)
{
    const auto& palette = theme();
    const auto s = stateAnimation.current;
    const auto h = hoverAnimation.current;
    const auto chipColour = alertStyle ? palette.alert : palette.accent[0];

    // Everything drawn up to endTransparencyLayer is composited at 40 % opacity, which dims the
    // whole disabled chip evenly.
    if (! isEnabled())
        g.beginTransparencyLayer (0.4f);

    // Half a pixel in from every edge, so that the 1 px outline covers the outermost pixels exactly.
    const auto r = getLocalBounds().toFloat().reduced (0.5f);
    const auto corner = r.getHeight() / 2.0f;

    g.setColour (palette.controlFill.interpolatedWith (palette.controlHover, h));
    g.fillRoundedRectangle (r, corner);
    // The accent fill and outline fade in with the state amount; at s = 1 the fill alpha is 0.16
    // and the outline alpha is 0.55.
    if (s > 0.001f)
    {
        g.setColour (chipColour.withAlpha (0.16f * s));
        g.fillRoundedRectangle (r, corner);
        g.setColour (chipColour.withAlpha (0.55f * s));
    }
    else
    {
        g.setColour (palette.outlineSoft);
    }
    g.drawRoundedRectangle (r, corner, 1.0f);

    if (hasKeyboardFocus (false))
        drawFocusRing (g, r, corner);

    // Hover moves the text at most halfway from secondary to primary, and the state amount then
    // blends toward the brightened chip colour; h = 1, s = 0 gives the midpoint of the two text
    // colours.
    const auto textColour = palette.textSecondary.interpolatedWith (palette.textPrimary, h * 0.5f)
                                .interpolatedWith (chipColour.brighter (0.2f), s);
    auto content = r.reduced (10.0f, 0.0f);
    if (hasIcon)
    {
        // The icon is at most 62 % of the height, so a 24 px chip gets an icon about 14.9 px
        // square, or less when the content is narrower.
        const auto side = juce::jmin (content.getWidth(), 0.62f * r.getHeight());
        drawIcon (g, icon, content.withWidth (side).withSizeKeepingCentre (side, side), textColour, 1.8f);
        content.removeFromLeft (side);
        // A 4 px gap, clamped so that the text area never gets a negative width.
        content.removeFromLeft (juce::jmin (content.getWidth(), 4.0f));
    }
    g.setColour (textColour);
    // The font's second argument switches from 1 to 2 once the chip is more than half on.
    g.setFont (interFont (12.0f, s > 0.5f ? 2 : 1));
    drawTextSqueezed (g, toLabelCase (label), content,
                      hasIcon ? juce::Justification::centredLeft : juce::Justification::centred, true);

    if (! isEnabled())
        g.endTransparencyLayer();
}

std::unique_ptr<juce::AccessibilityHandler> ToggleChip::createAccessibilityHandler()
{
    return pressHandler (*this, juce::AccessibilityRole::toggleButton, [this] { toggle(); },
                         [this] { return checkableState (on); });
}
}

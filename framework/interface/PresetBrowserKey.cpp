/*
 * A labelled key for the browser's bottom row that tracks hover for painting and calls onClick on
 * a release inside it. Clicks, including accessibility presses, act only while the key is
 * available.
 */
#include "framework/interface/PresetBrowser.h"

#include "framework/interface/CrispText.h"
#include "framework/interface/Fonts.h"
#include "framework/interface/HelpText.h"
#include "framework/interface/Theme.h"
#include "framework/interface/WidgetAccessibility.h"

namespace kalvo
{
PresetBrowser::Key::Key (const juce::String& keyLabel, const juce::String& help) : label (keyLabel)
{
    setTitle (label);
    setHelp (*this, help);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void PresetBrowser::Key::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void PresetBrowser::Key::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

// A release outside the key does nothing, so dragging off a pressed key cancels it.
void PresetBrowser::Key::mouseUp (const juce::MouseEvent& event)
{
    if (getLocalBounds().contains (event.getPosition()))
        clickWhenAvailable();
}

void PresetBrowser::Key::clickWhenAvailable()
{
    if (available && onClick)
        onClick();
}

void PresetBrowser::Key::paint (juce::Graphics& g)
{
    const auto& palette = theme();
    // The half-pixel inset puts the 1-pixel outline on whole pixels.
    const juce::Rectangle<float> plate (0.5f, 0.5f, (float) juce::jmax (0, getWidth() - 1),
                                        (float) juce::jmax (0, getHeight() - 1));
    // The hover highlight appears only while the key is available.
    g.setColour (hovered && available ? palette.controlHover : palette.controlFill);
    g.fillRoundedRectangle (plate, 5.0f);
    g.setColour (palette.outlineSoft);
    g.drawRoundedRectangle (plate, 5.0f, 1.0f);

    g.setFont (interFont (12.5f, 1));
    g.setColour (available ? palette.textPrimary : palette.textFaint);
    drawFittedTextCrisp (g, label, getLocalBounds(), juce::Justification::centred, 1, 0.0f);
}

// Routing presses through clickWhenAvailable makes an unavailable key ignore them here too.
std::unique_ptr<juce::AccessibilityHandler> PresetBrowser::Key::createAccessibilityHandler()
{
    return pressHandler (*this, juce::AccessibilityRole::button, [this] { clickWhenAvailable(); }, nullptr);
}
}

#pragma once

#include "framework/interface/Animation.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <memory>

namespace kalvo
{
/** A pill-formed on/off chip with a text and an optional icon, bound to a switch parameter or to a callback. */
class ToggleChip : public juce::Component
{
public:
    /** A chip showing label; with a parameter it toggles it in one gesture recorded by undoManager (both may be null). */
    ToggleChip (const juce::String& label, juce::RangedAudioParameter* parameter, juce::UndoManager* undoManager);

    /** Called by toggle with the new state. */
    std::function<void (bool)> onToggle;
    /** When set, an Alt-click calls it instead of toggling. */
    std::function<void()> onAltClick;

    /** Flips the state: through the parameter when there is one, else in the chip; then onToggle. */
    void toggle();
    /** The owner's state: glides to it without onToggle and without touching a parameter. */
    void setOn (bool shouldBeOn);
    /** The state. */
    bool isOn() const noexcept { return on; }
    /** Shows text as the label and title; repaints only when it differs. */
    void setLabel (const juce::String& text);
    /** The label. */
    const juce::String& getLabel() const noexcept { return label; }
    /** Draws path (on the 24 x 24 icon grid) left of the text. */
    void setIcon (const juce::Path& path);
    /** Colours the chip with the theme's alert colour instead of the accent. */
    void setAlertStyle (bool shouldUseAlert);

    /** One animation frame at nowSeconds: eases hover and state, repaints when either moved. */
    void animateToggleChip (double nowSeconds);
    /** The drawn on amount, 0..1. */
    float getStateAmount() const noexcept { return stateAnimation.current; }
    /** The drawn hover amount, 0..1. */
    float getHoverAmount() const noexcept { return hoverAnimation.current; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    /** A toggle button whose press toggles, checkable and checked while on. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void syncToggleChipFromParameter (float value);

    juce::String label;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    bool on = false;
    bool alertStyle = false;
    bool hasIcon = false;
    juce::Path icon;
    Animation hoverAnimation { 0.0f, 0.0f, 80.0f };
    Animation stateAnimation { 0.0f, 0.0f, 70.0f };
    FrameClock frameClock;
    juce::VBlankAttachment vblank;
};
}

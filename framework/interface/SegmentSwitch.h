#pragma once

#include "framework/interface/Finish.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace kalvo::vesk
{
/** A glass track of text segments: one segment is an on/off switch (0 on, -1 off), more always have one lit. */
class SegmentSwitch : public juce::Component
{
public:
    /** A switch of the given segments, titled title. */
    SegmentSwitch (juce::StringArray segments, const juce::String& title);

    /** Called with the selected index after a user choice. */
    std::function<void (int)> onChange;
    /** The finish of the glass track; Purple without it. */
    std::function<Finish()> finishProvider;
    /** The segment texts. */
    const juce::StringArray segments;

    /** The user's choice: clamped, repainted, then onChange; nothing when disabled or already selected. */
    void selectSegment (int index);
    /** The owner's choice: clamped and repainted without onChange, also while disabled. */
    void setSelected (int index);
    /** The selected index; -1 is off for a one-segment switch. */
    int getSelected() const noexcept { return selected; }

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    /** A checkable toggle button for up to two segments, else a combo box reading the selected text. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    int clampIndex (int index) const;
    bool isOnOffPair() const;
    void clickToggle();
    void paintSelectedCell (juce::Graphics& g, juce::Rectangle<float> cell) const;

    int selected;
};
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace kalvo::vesk
{
/** A circular pearl key with an icon; it acts on press and may show a lit state. */
class PearlKey : public juce::Component
{
public:
    /** A key drawing icon (24 x 24 grid), titled title. */
    PearlKey (juce::Path icon, const juce::String& title);

    /** Called on a press, Return or the accessibility press. */
    std::function<void()> onClick;
    /** The lit state, pulled at every paint; unlit without it. */
    std::function<bool()> litProvider;
    /** The icon on the key. */
    juce::Path icon;
    /** The mouse is over the key. */
    bool hover = false;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    /** A toggle button reporting its lit state when it has a litProvider, else a plain button. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void press();
    bool isLit() const;
};
}

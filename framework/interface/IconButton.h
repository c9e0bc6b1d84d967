#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace kalvo
{
/** A square push button showing a line icon; its title is its help text up to the first ":". */
class IconButton : public juce::Component
{
public:
    /** A button drawing icon (24 x 24 grid) with its help text. */
    IconButton (juce::Path icon, const juce::String& help);

    /** Called by a click, Return or the accessibility press while available. */
    std::function<void()> onClick;
    /** The line icon. */
    juce::Path icon;
    /** The mouse is over the button. */
    bool hover = false;
    /** The mouse is held down on the button. */
    bool pressed = false;
    /** False dims the icon and blocks every click; the owner repaints after setting it. */
    bool available = true;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    /** A button whose press clicks while available. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void clickWhenAllowed();
};
}

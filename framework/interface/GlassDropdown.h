#pragma once

#include "framework/interface/Finish.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace kalvo::vesk
{
/** A glass value screen that opens a menu; all of its behaviour comes from its owner's callbacks. */
class GlassDropdown : public juce::Component
{
public:
    GlassDropdown();

    /** The value text shown on the screen and read by screen readers. */
    std::function<juce::String()> textProvider;
    /** An optional glyph drawn before the text. */
    std::function<juce::Path()> glyphProvider;
    /** Fills the menu opened by a click or Return; its items carry their own actions. */
    std::function<void (juce::PopupMenu&)> menuBuilder;
    /** The finish of the glass screen; Purple without it. */
    std::function<Finish()> finishProvider;
    /** The current choice index, for the arrow keys. */
    std::function<int()> indexProvider;
    /** The number of choices, for the arrow keys. */
    std::function<int()> countProvider;
    /** Chooses an index, from the arrow keys. */
    std::function<void (int)> onSelect;
    /** The mouse is over the dropdown. */
    bool hover = false;

    /** Opens the menu asynchronously under the dropdown, when enabled and a menuBuilder is set. */
    void showPopup();
    /** The menu showPopup would open, filled by menuBuilder. */
    juce::PopupMenu buildMenu() const;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    /** A combo box whose press opens the menu and whose value is the shown text. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    /** A screen text split into its leading plain number and the unit after the first space. */
    struct ValueText
    {
        juce::String number, unit;
    };
    /** Splits text: a first word of only digits and points is the number, else all of it is. */
    static ValueText splitValueText (const juce::String& text);

    /** Whether the glyph fits beside text in a content area of the given width. */
    static bool glyphFits (const ValueText& text, float contentWidth);

private:
    bool stepSelection (int step);
};
}

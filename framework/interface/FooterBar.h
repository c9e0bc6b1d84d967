#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace kalvo
{
/** The editor's bottom strip: the help text of the control under the mouse (or a hint on operating knobs)
    on the left, items the shell adds on the right. */
class FooterBar : public juce::Component
{
public:
    /** Shown over anything without help text, when it fits. */
    static constexpr const char* longHint = "Knobs: drag, Shift = fine, double-click = type value, Ctrl-click = reset";
    /** Shown instead of the long hint where that does not fit. */
    static constexpr const char* shortHint = "Shift = fine, double-click = type, Ctrl-click = reset";

    /** A child of watched that follows the mouse over watched and everything inside it. */
    explicit FooterBar (juce::Component& watched);
    ~FooterBar() override;

    /** Adds a right-aligned item (not owned) of the given nominal width, left of the items added before. */
    void addItem (juce::Component* component, int width);

    /** The help text of the control under the mouse; empty over anything without one. */
    const juce::String& getHelpText() const noexcept { return helpText; }
    /** Where the text goes: from the left inset to 12 px before the left-most visible item. */
    juce::Rectangle<int> getTextArea() const;
    /** The text that paint draws: the help text, else the long or short hint; empty when the area is too narrow. */
    juce::String getShownText() const;

    /** juce::Component; mouse events arrive for every component inside the watched one. */
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    struct FooterItem
    {
        juce::Component* component;
        int width;
    };

    juce::Component& watched;
    std::vector<FooterItem> items;
    juce::String helpText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FooterBar)
};
}

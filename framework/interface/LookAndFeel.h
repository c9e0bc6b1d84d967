#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kalvo
{
/** The look-and-feel every open editor shares: menus, tooltips, alerts, buttons and text editors in the theme. */
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Fonts made with JUCE's default sans-serif name render in Roboto Condensed Medium. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    /** A rounded face by press and hover state with an outline; the button's own colour is ignored. */
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    /** Inter Medium 13. */
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;

    /** A rounded deep fill. */
    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    /** The outline, in the accent while the editor has the keyboard focus. */
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

    /** A rounded panel with an outline and the text, no icon or title bar. */
    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;
    /** Inter SemiBold 16. */
    juce::Font getAlertWindowTitleFont() override;
    /** Inter Regular 14. */
    juce::Font getAlertWindowMessageFont() override;
    /** Inter Regular 13.5. */
    juce::Font getAlertWindowFont() override;

    /** A panel fill with a square outline. */
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    /** Separator, highlight box, tick dot, text, submenu chevron and shortcut. */
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    /** A dim SemiBold header at the bottom left of its area. */
    void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    /** Inter Regular 13. */
    juce::Font getPopupMenuFont() override;
    /** Separators 50 x 9; items 30 high and wide enough for their text in SemiBold. */
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    /** 6. */
    int getPopupMenuBorderSize() override;

    /** Three dots in the corner, brighter while hovered or dragged. */
    void drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    /** At most 360 wide, beside the mouse on the side with more room, kept inside the parent area. */
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    /** A rounded panel with an outline and one line of text. */
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;
};

/** Writes the main theme into the look-and-feel's colour scheme and colour IDs. */
void updateLookAndFeelColours (LookAndFeel& lookAndFeel);
}

/*
 * Draws JUCE's standard widgets (buttons, text editors, alert windows, popup menus, the corner
 * resizer and tooltips) with theme colours and Inter fonts, and sends fonts named with the default
 * sans-serif name to the condensed typeface. Most draw methods read theme() on every call and
 * follow theme changes at once. drawTooltip instead reads colour IDs that updateLookAndFeelColours
 * writes, so tooltips change only when that function runs again.
 */
#include "framework/interface/LookAndFeel.h"

#include "framework/interface/CrispText.h"
#include "framework/interface/Fonts.h"
#include "framework/interface/Theme.h"

#include <cmath>

namespace kalvo
{
namespace
{
// Corner radius shared by buttons, text editors, menu highlights and tooltips.
constexpr float cornerSize = 5.0f;
constexpr float alertCornerSize = 8.0f;
constexpr int tooltipMaximumWidth = 360;

// A half-pixel inset, so a 1 px stroke lands on whole pixels: 100 x 30 gives (0.5, 0.5, 99, 29). A
// zero size gives a zero-size box.
juce::Rectangle<float> insetOutline (int width, int height)
{
    return { 0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0) };
}

juce::Font tooltipFont()
{
    return interFont (12.5f, 0);
}

// The same font draws ticked items and measures every item in getIdealPopupMenuItemSize.
juce::Font tickedMenuFont()
{
    return interFont (13.0f, 2);
}
}

juce::Typeface::Ptr LookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Only fonts whose typeface name equals the default sans-serif name are redirected; every
    // other font goes to the base class.
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
        return condensedTypeface (0);
    return juce::LookAndFeel::getTypefaceForFont (font);
}

void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool highlighted, bool down)
{
    const auto& palette = theme();
    const auto box = insetOutline (button.getWidth(), button.getHeight());
    // Pressed wins over hovered; the button's own colour argument is not used.
    g.setColour (down ? palette.panelFill : highlighted ? palette.controlHover : palette.controlFill);
    g.fillRoundedRectangle (box, cornerSize);
    g.setColour (palette.outline);
    g.drawRoundedRectangle (box, cornerSize, 1.0f);
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return interFont (13.0f, 1);
}

void LookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (theme().backgroundDeep);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize);
}

void LookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Passing true counts focus held by a child of the editor as well.
    g.setColour (editor.hasKeyboardFocus (true) ? theme().accentTextColour() : theme().outline);
    g.drawRoundedRectangle (insetOutline (width, height), cornerSize, 1.0f);
}

void LookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                juce::TextLayout& textLayout)
{
    g.setColour (theme().panelFill);
    // The fill covers the full bounds and the outline sits on the inset box, so the outline is not
    // cut at the edges.
    g.fillRoundedRectangle (alert.getLocalBounds().toFloat(), alertCornerSize);
    g.setColour (theme().outline);
    g.drawRoundedRectangle (insetOutline (alert.getWidth(), alert.getHeight()), alertCornerSize, 1.0f);
    textLayout.draw (g, textArea.toFloat());
}

juce::Font LookAndFeel::getAlertWindowTitleFont()
{
    return interFont (16.0f, 2);
}

juce::Font LookAndFeel::getAlertWindowMessageFont()
{
    return interFont (14.0f, 0);
}

juce::Font LookAndFeel::getAlertWindowFont()
{
    return interFont (13.5f, 0);
}

void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (theme().panelFill);
    g.fillRect (0, 0, width, height);
    g.setColour (theme().outline);
    g.drawRect (0, 0, width, height, 1);
}

void LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                     bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                     const juce::String& text, const juce::String& shortcutKeyText,
                                     const juce::Drawable*, const juce::Colour*)
{
    const auto& palette = theme();
    if (isSeparator)
    {
        g.setColour (palette.outlineSoft);
        // A 1 px line centred vertically with 8 px margins, its width clamped at zero for very
        // narrow items.
        g.fillRect (area.getX() + 8, area.getY() + area.getHeight() / 2, juce::jmax (area.getWidth() - 16, 0), 1);
        return;
    }

    // The item box is inset 4 px on each side and 1 px top and bottom.
    const juce::Rectangle<float> box ((float) area.getX() + 4.0f, (float) area.getY() + 1.0f,
                                      (float) juce::jmax (area.getWidth() - 8, 0),
                                      (float) juce::jmax (area.getHeight() - 2, 0));
    if (isHighlighted && isActive)
    {
        // Inactive items get no highlight even under the mouse.
        g.setColour (selectionColour (palette));
        g.fillRoundedRectangle (box, cornerSize);
    }

    // Padding is 10 px on each side; the tick column takes up to 12 px and the text the rest. An
    // item 200 wide gives box 192, columns 172, tick 12 and text 160.
    const auto columns = juce::jmax (box.getWidth() - 20.0f, 0.0f);
    const auto tickWidth = juce::jmin (columns, 12.0f);
    const juce::Rectangle<float> tickColumn (box.getX() + 10.0f, box.getY(), tickWidth, box.getHeight());
    const juce::Rectangle<float> textColumn (tickColumn.getRight(), box.getY(), columns - tickWidth, box.getHeight());

    // A column without width shows nothing: a very narrow item keeps only its highlight.
    if (isTicked && ! tickColumn.isEmpty())
    {
        // A 6 px dot centred in the tick column.
        const auto dot = juce::Rectangle<float> (6.0f, 6.0f).withCentre (tickColumn.getCentre());
        g.setGradientFill (palette.accentGradient (dot.getTopLeft(), dot.getBottomRight(), 1.0f));
        g.fillEllipse (dot);
    }

    g.setColour (isActive ? palette.textPrimary : palette.textDim);
    // Ticked items draw in the measuring font, so their wider text still fits the width asked for.
    g.setFont (isTicked ? tickedMenuFont() : getPopupMenuFont());
    drawFittedTextCrisp (g, text, textColumn.toNearestInt(), juce::Justification::centredLeft, 1, 0.0f);

    if (hasSubMenu)
    {
        // With no text column there is no room for the chevron.
        if (textColumn.isEmpty())
            return;
        // A 6 x 8 chevron centred in the last d px of the text column. With the column's right
        // edge at 180: d = 10 and cx = 172, so it spans 172 to 178.
        const auto d = juce::jmin (textColumn.getWidth(), 10.0f);
        const auto cx = textColumn.getRight() - d + (d - 6.0f) / 2.0f;
        const auto cy = box.getY() + (box.getHeight() - 8.0f) / 2.0f;
        juce::Path chevron;
        chevron.startNewSubPath (cx, cy);
        chevron.lineTo (cx + 6.0f, cy + 4.0f);
        chevron.lineTo (cx, cy + 8.0f);
        g.setColour (palette.textSecondary);
        g.strokePath (chevron, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    else if (shortcutKeyText.isNotEmpty())
    {
        // A shortcut shows only on items without a submenu, right-aligned in the same column as
        // the item text.
        g.setColour (palette.textDim);
        drawTextSqueezed (g, shortcutKeyText, textColumn, juce::Justification::centredRight, true);
    }
}

void LookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                              const juce::String& sectionName)
{
    g.setFont (interFont (11.5f, 2));
    g.setColour (theme().textDim);
    // The header text is inset 14 px on each side and raised 3 px from the bottom.
    const juce::Rectangle<int> textArea (area.getX() + 14, area.getY(), juce::jmax (area.getWidth() - 28, 0),
                                         juce::jmax (area.getHeight() - 3, 0));
    drawFittedTextCrisp (g, sectionName, textArea, juce::Justification::bottomLeft, 1, 0.0f);
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    return interFont (13.0f, 0);
}

void LookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int, int& idealWidth,
                                             int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = 9;
        return;
    }
    // Measured in SemiBold so that the item still fits once it is ticked.
    idealWidth = (int) std::ceil (tickedMenuFont().getStringWidthFloat (text)) + 56;
    // The 56 px covers the 40 px that drawPopupMenuItem takes for box inset, padding and tick
    // column, plus 16 px to spare.
    idealHeight = 30;
}

int LookAndFeel::getPopupMenuBorderSize()
{
    return 6;
}

void LookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    g.setColour (theme().textSecondary.withAlpha (isMouseOver || isMouseDragging ? 0.9f : 0.45f));
    // Three dots in an L, 6 and 11 px in from the bottom-right corner.
    const juce::Point<float> dots[] { { (float) w - 6.0f, (float) h - 6.0f },
                                      { (float) w - 11.0f, (float) h - 6.0f },
                                      { (float) w - 6.0f, (float) h - 11.0f } };
    for (const auto dot : dots)
        g.fillEllipse (juce::Rectangle<float> (2.4f, 2.4f).withCentre (dot));
}

juce::Rectangle<int> LookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                    juce::Rectangle<int> parentArea)
{
    const auto font = tooltipFont();
    // The width is one unbroken line of text; the tooltip never wraps, and drawTooltip draws at
    // most one line.
    const auto textWidth = (int) std::ceil (font.getStringWidthFloat (tipText));
    const auto textHeight = (int) std::ceil (font.getHeight());
    // 12 px padding each side matches drawTooltip's text inset; the 360 cap can leave long text
    // narrower than its full width.
    const auto w = juce::jmin (textWidth + 24, tooltipMaximumWidth);
    const auto h = textHeight + 14;

    // The tooltip goes on the side away from the half of the parent holding the mouse: from the
    // right half it sits 12 px to the left, otherwise 24 px to the right. It sits above or below
    // by 6 px in the same way.
    const auto x = screenPos.x > parentArea.getCentreX() ? screenPos.x - w - 12 : screenPos.x + 24;
    const auto y = screenPos.y > parentArea.getCentreY() ? screenPos.y - h - 6 : screenPos.y + 6;

    // Shrinking to the parent first keeps each jlimit's upper bound at or above its lower one.
    // Parent 0..800 with x = 780 and w = 200 gives x = 600.
    const auto fittedW = juce::jmin (w, parentArea.getWidth());
    const auto fittedH = juce::jmin (h, parentArea.getHeight());
    return { juce::jlimit (parentArea.getX(), parentArea.getRight() - fittedW, x),
             juce::jlimit (parentArea.getY(), parentArea.getBottom() - fittedH, y), fittedW, fittedH };
}

void LookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // Colours come from the IDs set by updateLookAndFeelColours, not straight from theme().
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize);
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRoundedRectangle (insetOutline (width, height), cornerSize, 1.0f);

    g.setColour (findColour (juce::TooltipWindow::textColourId));
    g.setFont (tooltipFont());
    // Text is inset 12 px on the sides and 4 px top and bottom.
    drawFittedTextCrisp (g, text, { 12, 4, juce::jmax (width - 24, 0), juce::jmax (height - 8, 0) },
                         juce::Justification::centredLeft, 1, 0.0f);
}

void updateLookAndFeelColours (LookAndFeel& lookAndFeel)
{
    const auto& palette = theme();
    // The nine entries follow LookAndFeel_V4's ColourScheme order: window background, widget
    // background, menu background, outline, default text, default fill, highlighted text,
    // highlighted fill, menu text.
    lookAndFeel.setColourScheme ({ palette.background, palette.widgetFill, palette.panelFill, palette.outlineSoft,
                                   palette.textPrimary, palette.panelFill, palette.backgroundDeep, palette.accent[0],
                                   palette.textPrimary });

    // These IDs are set after setColourScheme, which sets its own defaults for many IDs; this
    // order lets these values win.
    const std::pair<int, juce::Colour> colours[] {
        { juce::PopupMenu::backgroundColourId, palette.panelFill },
        { juce::PopupMenu::textColourId, palette.textPrimary },
        { juce::PopupMenu::highlightedBackgroundColourId, selectionColour (palette) },
        { juce::PopupMenu::highlightedTextColourId, palette.textPrimary },
        { juce::TextEditor::backgroundColourId, palette.backgroundDeep },
        { juce::TextEditor::textColourId, palette.textPrimary },
        { juce::TextEditor::highlightColourId, palette.accentTextColour().withAlpha (0.35f) },
        { juce::TextEditor::outlineColourId, palette.outline },
        { juce::TextEditor::focusedOutlineColourId, palette.accentTextColour() },
        { juce::CaretComponent::caretColourId, palette.accent[0] },
        { juce::AlertWindow::backgroundColourId, palette.panelFill },
        { juce::AlertWindow::textColourId, palette.textPrimary },
        { juce::AlertWindow::outlineColourId, palette.outline },
        { juce::TextButton::buttonColourId, palette.controlFill },
        { juce::TextButton::textColourOffId, palette.textPrimary },
        { juce::TextButton::textColourOnId, palette.textPrimary },
        { juce::ScrollBar::thumbColourId, palette.outline },
        { juce::TooltipWindow::backgroundColourId, palette.panelFill },
        { juce::TooltipWindow::textColourId, palette.textPrimary },
        { juce::TooltipWindow::outlineColourId, palette.outline },
    };
    for (const auto& [id, colour] : colours)
        lookAndFeel.setColour (id, colour);
}
}

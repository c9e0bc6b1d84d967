/*
 * Implements the header's preset name field. It tracks hover for its highlight, sends mouse and
 * accessibility presses to onClick, and draws a down chevron at the right end with the name
 * centred in the room to its left. The name is cut with "..." to fit. While the preset is edited,
 * the "*" mark's room is kept free on both sides, so the centred name plus mark stays inside the
 * area.
 */
#include "framework/interface/HeaderBar.h"

#include "framework/interface/CrispText.h"
#include "framework/interface/Fonts.h"
#include "framework/interface/HeaderIcons.h"
#include "framework/interface/HelpText.h"
#include "framework/interface/Icons.h"
#include "framework/interface/Theme.h"
#include "framework/interface/WidgetAccessibility.h"

namespace kalvo
{
namespace
{
constexpr int textInset = 10;
constexpr int chevronWidth = 12;
constexpr int chevronGap = 4;
constexpr int markGap = 3;
const juce::String mark ("*");
const juce::String ellipsis ("...");

juce::Font nameFont()
{
    return interFont (14.0f, 1);
}

juce::Font markFont()
{
    return interFont (15.0f, 3);
}
}

HeaderBar::PresetField::PresetField()
{
    const juce::String help ("Presets: click to browse and search; * = edited (Revert in the panel)");
    setHelp (*this, help);
    // The accessibility title is the help text before its colon.
    setTitle (help.upToFirstOccurrenceOf (":", false, false));
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void HeaderBar::PresetField::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void HeaderBar::PresetField::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void HeaderBar::PresetField::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

juce::Rectangle<int> HeaderBar::PresetField::nameArea() const
{
    // The width inside the side insets is floored at zero, and the chevron and its gap are taken
    // off with jmin so the result never goes negative. Example: a field 200 wide gives 180, less
    // 12 and 4, so the name area is 164 wide at x 10.
    const auto inner = juce::jmax (0, getWidth() - 2 * textInset);
    auto width = inner - juce::jmin (inner, chevronWidth);
    width -= juce::jmin (width, chevronGap);
    return { textInset, 0, width, getHeight() };
}

int HeaderBar::PresetField::markRoom() const
{
    return edited ? wholeTextWidth (markFont(), mark) + markGap : 0;
}

juce::String HeaderBar::PresetField::getShownText() const
{
    const auto font = nameFont();
    // Twice the mark's room is taken off because the name is centred: the room given up on the
    // left mirrors the mark drawn on the right.
    const auto room = nameArea().getWidth() - 2 * markRoom();
    if (wholeTextWidth (font, text) <= room)
        return text;

    auto cut = text;
    // Characters are dropped one at a time until the cut plus "..." fits. The loop stops at one
    // character, so a very narrow field still shows that character and the ellipsis.
    while (cut.length() >= 2 && wholeTextWidth (font, cut + ellipsis) > room)
        cut = cut.dropLastCharacters (1);
    // Trailing spaces are removed so the ellipsis follows the last visible character.
    return cut.trimEnd() + ellipsis;
}

void HeaderBar::PresetField::paint (juce::Graphics& g)
{
    const auto& palette = theme();
    if (hovered)
    {
        g.setColour (palette.controlFill.withAlpha (0.7f));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
    }

    const auto inner = juce::jmax (0, getWidth() - 2 * textInset);
    const auto chevron = juce::jmin (inner, chevronWidth);
    // The chevron's box ends at the right inset, matching the text inset on the left; in a field
    // narrower than the chevron it shrinks to the inner width.
    drawIcon (g, makeChevronDownIcon(), juce::Rectangle<int> (textInset + inner - chevron, 0, chevron, getHeight()).toFloat(),
              palette.textSecondary, 1.8f);

    const auto area = nameArea();
    const auto font = nameFont();
    const auto shown = getShownText();
    const auto shownWidth = font.getStringWidthFloat (shown);
    // The name is centred in the name area and rounded to a whole pixel, so the mark placed after
    // it lines up with the drawn text.
    const auto left = (float) juce::roundToInt ((float) area.getX() + ((float) area.getWidth() - shownWidth) / 2.0f);
    // The baseline sits at half the height plus half of ascent minus descent, which centres the
    // glyph box from baseline - ascent to baseline + descent on the field's middle.
    const auto baseline = (font.getAscent() - font.getDescent()) / 2.0f + (float) getHeight() / 2.0f;

    g.setColour (palette.textPrimary);
    g.setFont (font);
    g.drawSingleLineText (shown, juce::roundToInt (left), juce::roundToInt (baseline));
    if (edited)
    {
        g.setColour (palette.accentTextColour());
        g.setFont (markFont());
        // The mark goes markGap pixels after the drawn name's right end, on the same baseline.
        g.drawSingleLineText (mark, juce::roundToInt (left + shownWidth) + markGap, juce::roundToInt (baseline));
    }
}

std::unique_ptr<juce::AccessibilityHandler> HeaderBar::PresetField::createAccessibilityHandler()
{
    // The accessibility value is the full preset name, not the shortened text that is drawn.
    return pressHandlerWithText (*this, juce::AccessibilityRole::button, [this] { if (onClick) onClick(); },
                                 [this] { return text; });
}
}

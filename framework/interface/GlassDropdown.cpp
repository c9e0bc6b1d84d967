/*
 * Implements a dropdown drawn as a glass value screen whose content and actions all come from its
 * owner's callbacks. A click, Return or an accessibility press opens an asynchronous menu filled
 * by menuBuilder. The arrow keys step the index read from indexProvider within countProvider's
 * range and report it through onSelect. paint draws the screen, the arrow at the right, an
 * optional glyph at the left when glyphFits says the text still has room, and the value split into
 * number and unit by splitValueText.
 */
#include "framework/interface/GlassDropdown.h"

#include "framework/interface/Fonts.h"
#include "framework/interface/Icons.h"
#include "framework/interface/Palette.h"
#include "framework/interface/PointerHold.h"
#include "framework/interface/ScreenFaces.h"
#include "framework/interface/VeskFocusRing.h"
#include "framework/interface/WidgetAccessibility.h"

namespace kalvo::vesk
{
namespace
{
constexpr float sidePadding = 7.2f;
constexpr float arrowSide = 8.8f;
constexpr float glyphSlotWidth = 19.2f;
constexpr float glyphBoxWidth = 17.6f;
constexpr float glyphBoxHeight = 12.8f;
constexpr float glyphGap = 3.2f;
constexpr float valueHeight = 14.0f;

juce::Path dropArrow()
{
    juce::Path arrow;
    arrow.startNewSubPath (6.0f, 9.0f);
    arrow.lineTo (12.0f, 15.0f);
    arrow.lineTo (18.0f, 9.0f);
    return arrow;
}
}

GlassDropdown::GlassDropdown()
{
    makeControlFocusable (*this);
}

juce::PopupMenu GlassDropdown::buildMenu() const
{
    juce::PopupMenu menu;
    if (menuBuilder)
        menuBuilder (menu);
    return menu;
}

void GlassDropdown::showPopup()
{
    // A disabled dropdown opens nothing, and without a menuBuilder no empty menu is shown.
    if (! isEnabled() || ! menuBuilder)
        return;
    buildMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (getWidth()));
}

void GlassDropdown::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void GlassDropdown::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void GlassDropdown::mouseDown (const juce::MouseEvent&)
{
    showPopup();
}

bool GlassDropdown::stepSelection (int step)
{
    if (! indexProvider || ! countProvider || ! onSelect)
        return false;
    const auto current = indexProvider();
    // The target is clamped to 0..count-1, so stepping past either end leaves the selection alone;
    // with zero choices the range is 0..0.
    const auto next = juce::jlimit (0, juce::jmax (0, countProvider() - 1), current + step);
    if (next != current)
        onSelect (next);
    // True even when nothing changed, so the arrow key stays consumed at the ends; false only when
    // a callback is missing, letting the key pass on.
    return true;
}

bool GlassDropdown::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;
    // While isPointerHeld reports true every key is consumed and none acts.
    if (isPointerHeld())
        return true;
    if (key == juce::KeyPress::returnKey)
    {
        showPopup();
        return true;
    }
    if (key == juce::KeyPress::leftKey || key == juce::KeyPress::upKey)
        return stepSelection (-1);
    if (key == juce::KeyPress::rightKey || key == juce::KeyPress::downKey)
        return stepSelection (1);
    return false;
}

GlassDropdown::ValueText GlassDropdown::splitValueText (const juce::String& text)
{
    const auto space = text.indexOfChar (' ');
    // A space at index 0 keeps the whole text as the number. E.g. "12.5 ms" splits into "12.5" and
    // "ms", "Hall 2" stays whole because its first word has letters, and "1 2 3" gives "1" and "2
    // 3".
    if (space >= 1)
    {
        const auto head = text.substring (0, space);
        if (head.containsOnly ("0123456789."))
            return { head, text.substring (space + 1) };
    }
    return { text, {} };
}

bool GlassDropdown::glyphFits (const ValueText& text, float contentWidth)
{
    // The need is the number's width at weight 3 plus a fixed 26.4, and, with a unit, the unit's
    // width at 72% height plus 3; each width is rounded up.
    auto needed = std::ceil (condensedFont (valueHeight, 3, true).getStringWidthFloat (text.number)) + 26.4f;
    if (text.unit.isNotEmpty())
        needed += std::ceil (condensedFont (valueHeight * 0.72f, 2, false).getStringWidthFloat (text.unit)) + 3.0f;
    return contentWidth >= needed;
}

void GlassDropdown::paint (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat().reduced (1.0f);
    drawGlassScreen (g, r, finishProvider ? finishProvider() : Finish::Purple);

    // A disabled dropdown draws at 0.4 whatever the hover; hover lifts enabled content from 0.95
    // to full.
    const auto alpha = ! isEnabled() ? 0.4f : (hover ? 1.0f : 0.95f);
    auto content = r.reduced (sidePadding, 0.0f);
    // The arrow box never exceeds the content width, so a very narrow dropdown does not give away
    // more than it has.
    const auto arrowBox = juce::jmin (content.getWidth(), arrowSide);
    drawIcon (g, dropArrow(), content.removeFromRight (arrowBox).withSizeKeepingCentre (arrowBox, arrowBox),
              pearlInk.withAlpha (0.8f * alpha), 1.6f);

    const auto text = splitValueText (textProvider ? textProvider() : juce::String());
    // The fit test uses the content width left after the arrow was taken off.
    if (glyphProvider && glyphFits (text, content.getWidth()))
    {
        const auto slot = content.removeFromLeft (juce::jmin (content.getWidth(), glyphSlotWidth));
        const auto box = slot.withSizeKeepingCentre (glyphBoxWidth, glyphBoxHeight);
        auto glyph = glyphProvider();
        // Only a path with a non-empty box is scaled into the glyph box; an empty one is stroked
        // as it comes.
        if (! glyph.getBounds().isEmpty())
            glyph.applyTransform (glyph.getTransformToScaleToFit (box, true));
        g.setColour (pearlWhite.withAlpha (alpha));
        g.strokePath (glyph, juce::PathStrokeType (1.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        // The gap is also capped by what is left, so the number gets whatever width remains, down
        // to zero.
        content.removeFromLeft (juce::jmin (content.getWidth(), glyphGap));
    }
    drawScreenValue (g, content, text.number.toUpperCase(), valueHeight, text.unit.toUpperCase(), alpha,
                     juce::Justification::centredLeft, pearlWhite);
    drawVeskFocusRing (*this, g, 3.5f);
}

std::unique_ptr<juce::AccessibilityHandler> GlassDropdown::createAccessibilityHandler()
{
    // The press action is showPopup, so it obeys the same enabled and menuBuilder checks as a
    // click.
    return pressHandlerWithText (*this, juce::AccessibilityRole::comboBox, [this] { showPopup(); },
                                 [this] { return textProvider ? textProvider() : juce::String(); });
}
}

/*
 * Geometry of the panel. The card's x comes from an animation: updatePlacement sets its target,
 * and animatePanelSlide eases it there each frame, both calling layoutChanged only when the
 * rounded x moves. Until the panel has a width it counts as unplaced and the card is centred. The
 * card moves up when the plate is shown, and the plate hangs below it, clamped to the panel. Each
 * control sits in a fixed slot relative to the card or the plate.
 */
#include "equalizer/editor/BandPanel.h"

#include "equalizer/editor/CardArea.h"
#include "equalizer/editor/CardPlacement.h"

namespace quirn
{
namespace
{
// With the plate the card rises to 32 and the plate takes 179; the hidden plate waits at 326,
// below the shown area.
constexpr int topWithPlate = 32;
constexpr int topWithoutPlate = 179;
constexpr int plateTop = 179;
constexpr int hiddenPlateTop = 326;
constexpr int plateWidth = 344;
constexpr int plateOffset = 22;
constexpr int plateMargin = 8;
constexpr float pointerWidth = 12.0f;
constexpr float pointerHeight = 7.0f;
constexpr float pointerInset = 24.0f;

// x, y, width and height of a control relative to the card's or the plate's top-left corner.
struct Slot
{
    int x, y, width, height;
    // Moves the slot's offset to an absolute rectangle from the given top-left.
    juce::Rectangle<int> from (juce::Point<int> origin) const { return { origin.x + x, origin.y + y, width, height }; }
};
constexpr Slot typeSlot { 18, 34, 83, 24 };
constexpr Slot slopeSlot { 18, 90, 83, 24 };
constexpr Slot bypassSlot { 327, 18, 26, 26 };
constexpr Slot removeSlot { 358, 18, 26, 26 };
constexpr Slot compSlot { 332, 78, 50, 22 };
constexpr int knobWidth = 64;
constexpr int knobHeight = 106;
constexpr int knobTop = 15;
constexpr int mainKnobX[] { 118, 194, 270 };
constexpr int plateKnobX[] { 12, 76, 140, 204, 268 };
}

float BandPanel::shownCardX() const
{
    // Before the first placement the card is centred.
    return placed ? cardX.current : ((float) getWidth() - (float) bandCardWidth) / 2.0f;
}

int BandPanel::cardTop() const
{
    return dynamicsShown ? topWithPlate : topWithoutPlate;
}

juce::Rectangle<int> BandPanel::getCardBounds() const
{
    return { juce::roundToInt (shownCardX()), cardTop(), bandCardWidth, bandCardHeight };
}

juce::Rectangle<int> BandPanel::getDynamicsPlateBounds() const
{
    // The plate sits 22 px right of the card, clamped 8 px inside both panel edges; jmax stops the
    // upper bound falling below the lower on a narrow panel. Width 400 gives an upper bound of 48,
    // so a card at 100 puts the plate at 48 instead of 122.
    const auto x = juce::jlimit (plateMargin, juce::jmax (plateMargin, getWidth() - plateWidth - plateMargin),
                                 getCardBounds().getX() + plateOffset);
    return { x, dynamicsShown ? plateTop : hiddenPlateTop, plateWidth, bandCardHeight };
}

juce::Rectangle<float> BandPanel::getPointerBounds (float nodeX) const
{
    const auto card = getCardBounds().toFloat();
    // The notch follows the node but stays 24 px inside the card's edges; it is 7 px tall and
    // starts 8 px above the card, leaving a 1 px gap.
    const auto x = juce::jlimit (card.getX() + pointerInset, card.getRight() - pointerInset, nodeX);
    return { x - pointerWidth / 2.0f, card.getY() - 8.0f, pointerWidth, pointerHeight };
}

juce::RectangleList<int> BandPanel::getCoveredAreas() const
{
    juce::RectangleList<int> areas;
    // A hidden panel covers nothing.
    if (selectedBand < 0 || ! isVisible())
        return areas;
    addCardArea (areas, getCardBounds());
    if (dynamicsShown)
        addCardArea (areas, getDynamicsPlateBounds());
    return areas;
}

float BandPanel::computeCardX() const
{
    const auto bounds = selectedBand >= 0 && bandBoundsProvider ? bandBoundsProvider() : juce::Rectangle<float>();
    const auto centred = ((float) getWidth() - (float) bandCardWidth) / 2.0f;
    // The node box and the card's top go to placeCardX together with the last target, or the
    // centred x before the first placement.
    return placeCardX ((float) getWidth(), (float) cardTop(), bounds, placed ? cardX.target : centred);
}

void BandPanel::updatePlacement (bool jump)
{
    const auto target = computeCardX();
    // While sliding only the target changes; animatePanelSlide does the moving.
    if (! jump && placed)
    {
        cardX.target = target;
        return;
    }
    const auto old = juce::roundToInt (shownCardX());
    cardX.current = cardX.target = target;
    // A panel of zero width stays unplaced, so a later resize computes the x again.
    placed = getWidth() > 0;
    if (juce::roundToInt (shownCardX()) != old)
        layoutChanged();
}

void BandPanel::animatePanelSlide (double nowSeconds)
{
    const auto dt = frameClock.advance (nowSeconds);
    const auto old = juce::roundToInt (shownCardX());
    // Nothing is laid out when smoothTowards reports no step.
    if (! kalvo::smoothTowards (cardX, dt))
        return;
    if (juce::roundToInt (shownCardX()) != old)
        layoutChanged();
}

bool BandPanel::hitTest (int x, int y)
{
    if (selectedBand < 0)
        return false;
    // Only the card, and the plate while it is shown, take the mouse.
    return getCardBounds().contains (x, y) || (dynamicsShown && getDynamicsPlateBounds().contains (x, y));
}

void BandPanel::resized()
{
    if (selectedBand < 0)
        return;
    // The first resize with a width places the card at once, without a slide.
    if (! placed && getWidth() > 0)
    {
        cardX.current = cardX.target = computeCardX();
        placed = true;
    }

    const auto card = getCardBounds().getTopLeft();
    typeDropdown.setBounds (typeSlot.from (card));
    slopeDropdown.setBounds (slopeSlot.from (card));
    bypassKey.setBounds (bypassSlot.from (card));
    removeKey.setBounds (removeSlot.from (card));
    compSwitch.setBounds (compSlot.from (card));

    const std::array<kalvo::Knob*, 3> mainKnobs { freqKnob.get(), gainKnob.get(), qKnob.get() };
    for (size_t i = 0; i < mainKnobs.size(); ++i)
        if (mainKnobs[i] != nullptr)
            mainKnobs[i]->setBounds (Slot { mainKnobX[i], knobTop, knobWidth, knobHeight }.from (card));

    // The plate knobs are laid out even while the plate is hidden, at its hidden position.
    const auto plate = getDynamicsPlateBounds().getTopLeft();
    const std::array<kalvo::Knob*, 5> plateKnobs { rangeKnob.get(), thresholdKnob.get(), attackKnob.get(), releaseKnob.get(), ratioKnob.get() };
    for (size_t i = 0; i < plateKnobs.size(); ++i)
        if (plateKnobs[i] != nullptr)
            plateKnobs[i]->setBounds (Slot { plateKnobX[i], knobTop, knobWidth, knobHeight }.from (plate));
}
}

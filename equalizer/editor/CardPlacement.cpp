/*
 * Picks a band card's x so the card avoids a band's node-and-label box, keeping the card centred
 * whenever the box is empty, entirely above the card, or clear of it horizontally.
 */
#include "equalizer/editor/CardPlacement.h"

#include <cmath>

namespace quirn
{
namespace
{
constexpr float clearance = 10.0f;
constexpr float reach = 6.0f;
constexpr float margin = 8.0f;
}

float placeCardX (float panelWidth, float cardTop, juce::Rectangle<float> bandBounds, float reference)
{
    const auto width = (float) bandCardWidth;
    const auto centred = (panelWidth - width) / 2.0f;
    // An empty or NaN-sized box cannot be covered.
    if (! (bandBounds.getWidth() > 0.0f && bandBounds.getHeight() > 0.0f))
        return centred;
    if (cardTop - reach > bandBounds.getBottom())
        return centred;

    const auto right = bandBounds.getRight() + clearance;
    const auto left = bandBounds.getX() - clearance;
    // A box that clears the centred card on either side, with clearance, leaves the card centred.
    if (centred >= right || left >= centred + width)
        return centred;

    const auto leftX = left - width;
    const auto rightX = right;
    const auto maxX = panelWidth - width - margin;
    const auto leftFits = leftX >= margin;
    const auto rightFits = rightX <= maxX;
    if (leftFits && rightFits)
        return std::abs (leftX - reference) <= std::abs (rightX - reference) ? leftX : rightX;
    if (leftFits)
        return leftX;
    if (rightFits)
        return rightX;
    // Neither side fits, so the card goes to the panel edge away from the side with more room: in
    // a 600 px panel with the box at 200..260, the left gap 182 is smaller than the right gap 322,
    // so x is maxX, 203.
    return (left - margin) > (panelWidth - margin - right) ? margin : maxX;
}
}

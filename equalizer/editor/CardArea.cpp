/*
 * Covers a chamfered card with two overlapping rectangles, one inset by the cut at left and right
 * and one at top and bottom, so each corner loses a cut-by-cut square.
 */
#include "equalizer/editor/CardArea.h"

namespace quirn
{
namespace
{
constexpr int narrowCardWidth = 120;
constexpr int narrowCornerCut = 10;
constexpr int wideCornerCut = 15;
}

void addCardArea (juce::RectangleList<int>& list, juce::Rectangle<int> r)
{
    // A card under 120 px wide gets a 10 px cut; a wider card gets 15 px.
    const auto cut = r.getWidth() < narrowCardWidth ? narrowCornerCut : wideCornerCut;
    // The max calls keep sizes at zero or above when the card is smaller than two cuts.
    list.add ({ r.getX() + cut, r.getY(), std::max (0, r.getWidth() - 2 * cut), std::max (0, r.getHeight()) });
    list.add ({ r.getX(), r.getY() + cut, std::max (0, r.getWidth()), std::max (0, r.getHeight() - 2 * cut) });
}
}

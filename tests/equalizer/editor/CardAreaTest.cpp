/*
 * Checks addCardArea, which adds to a rectangle list the card with a square cut from each corner,
 * as two overlapping bands: one running across, shortened by the cut at each side, and one running
 * down, shortened by the cut at top and bottom. The cut is 15 px on wide cards and 10 px on a 100
 * px card; 120 px already counts as wide.
 */
#include "equalizer/editor/CardArea.h"

#include <gtest/gtest.h>

namespace quirn
{
namespace
{
struct CardAreaRow
{
    const char* name;
    juce::Rectangle<int> card;
    juce::Rectangle<int> across;
    juce::Rectangle<int> down;
};

// Sums the rectangle areas in 64 bits; juce::RectangleList keeps its rectangles from overlapping,
// so the sum is the area of their union.
std::int64_t areaOf (const juce::RectangleList<int>& list)
{
    std::int64_t total = 0;
    for (const auto& r : list)
        total += (std::int64_t) r.getWidth() * r.getHeight();
    return total;
}

TEST (CardArea, CoversTheCardWithoutItsCorners)
{
    const CardAreaRow rows[] {
        { "wide card cuts 15 px", { 30, 40, 389, 133 }, { 45, 40, 359, 133 }, { 30, 55, 389, 103 } },
        { "narrow card cuts 10 px", { 5, 8, 100, 40 }, { 15, 8, 80, 40 }, { 5, 18, 100, 20 } },
        { "120 px is already wide", { 0, 0, 120, 60 }, { 15, 0, 90, 60 }, { 0, 15, 120, 30 } },
    };
    for (const auto& row : rows)
    {
        juce::RectangleList<int> list;
        addCardArea (list, row.card);
        EXPECT_TRUE (list.containsRectangle (row.across)) << row.name << ": band across " << row.across.toString();
        EXPECT_TRUE (list.containsRectangle (row.down)) << row.name << ": band down " << row.down.toString();
        const auto overlap = row.across.getIntersection (row.down);
        // The union of the two bands is their areas minus their overlap, so any extra or missing
        // pixel changes the total.
        EXPECT_EQ (areaOf (list), (std::int64_t) row.across.getWidth() * row.across.getHeight()
                                      + (std::int64_t) row.down.getWidth() * row.down.getHeight()
                                      - (std::int64_t) overlap.getWidth() * overlap.getHeight())
            << row.name << ": covers exactly the two bands";
        EXPECT_FALSE (list.containsPoint (row.card.getTopLeft())) << row.name << ": top-left corner is cut";
        EXPECT_FALSE (list.containsPoint (row.card.getBottomRight() - juce::Point<int> (1, 1)))
            << row.name << ": bottom-right corner is cut";
    }
}

TEST (CardArea, CardsSmallerThanTheirCornersAddNothing)
{
    juce::RectangleList<int> list;
    // A 12 px card is narrower than two 10 px cuts, and a negative size has nothing to cover.
    addCardArea (list, { 0, 0, 12, 12 });
    addCardArea (list, { 50, 50, -30, -30 });
    EXPECT_TRUE (list.isEmpty()) << "a 12 x 12 card and a negative one leave the list empty";
}

TEST (CardArea, KeepsWhatTheListAlreadyHeld)
{
    juce::RectangleList<int> list ({ 500, 500, 10, 10 });
    addCardArea (list, { 0, 0, 200, 100 });
    EXPECT_TRUE (list.containsRectangle ({ 500, 500, 10, 10 }));
    // The added 200 px card is wide, so its band across runs from 15 to 185.
    EXPECT_TRUE (list.containsRectangle ({ 15, 0, 170, 100 }));
}
}
}

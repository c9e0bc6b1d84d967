/*
 * Tabulates placeCardX, which returns the card's left x for a panel width, card top, node box and
 * reference x. The 389 px card stays at the reference unless the box ends within 6 px above the
 * card's top and comes within 10 px of its sides. Then the card moves to end 10 px left of the box
 * or start 10 px right of it, whichever is nearer the reference, going left on a tie and keeping 8
 * px margins. When neither side fits, it goes to the margin on the roomier side.
 */
#include "equalizer/editor/CardPlacement.h"

#include <gtest/gtest.h>

namespace quirn
{
namespace
{
// The same card top that the band panel uses when no plate raises the card.
constexpr float cardTop = 179.0f;

struct PlacementCase
{
    const char* name;
    float panelWidth;
    juce::Rectangle<float> band;
    // reference is the x that both candidate positions are measured against; expectedX is the
    // result.
    float reference, expectedX;
};

class CardPlacementRows : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P (CardPlacementRows, CardX)
{
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ (placeCardX (c.panelWidth, cardTop, c.band, c.reference), c.expectedX)
        << c.name << ": band box " << c.band.toString() << " in a panel " << c.panelWidth << " wide";
}

// In a 1000 px panel the centred card spans 305.5..694.5.
INSTANTIATE_TEST_SUITE_P (
    NodePositions, CardPlacementRows,
    ::testing::Values (
        PlacementCase { "NoBandStaysCentred", 1000.0f, {}, 305.5f, 305.5f },
        PlacementCase { "LabelEndingAboveTheCardStaysCentred", 1000.0f, { 480, 100, 40, 72.9f }, 305.5f, 305.5f },
        PlacementCase { "LabelWithinSixPxMoves", 1000.0f, { 480, 100, 40, 73.0f }, 305.5f, 470.0f - 389.0f },
        PlacementCase { "ClearToTheLeftStaysCentred", 1000.0f, { 200, 150, 95.5f, 40 }, 305.5f, 305.5f },
        PlacementCase { "ClearToTheRightStaysCentred", 1000.0f, { 704.5f, 150, 40, 40 }, 305.5f, 305.5f },
        PlacementCase { "InsideTheClearanceMovesRight", 1000.0f, { 200, 150, 96, 40 }, 305.5f, 306.0f },
        PlacementCase { "NearerSideWinsRight", 1000.0f, { 440, 150, 40, 40 }, 500.0f, 490.0f },
        PlacementCase { "NearerSideWinsLeft", 1000.0f, { 520, 150, 40, 40 }, 100.0f, 121.0f },
        PlacementCase { "ATieGoesLeft", 1000.0f, { 480, 150, 40, 40 }, 305.5f, 81.0f },
        PlacementCase { "OnlyTheLeftFits", 1000.0f, { 640, 150, 40, 40 }, 700.0f, 241.0f },
        PlacementCase { "OnlyTheRightFits", 1000.0f, { 380, 150, 40, 40 }, 0.0f, 430.0f },
        PlacementCase { "NeitherFitsMoreRoomLeft", 700.0f, { 340, 150, 40, 40 }, 155.5f, 8.0f },
        PlacementCase { "NeitherFitsMoreRoomRight", 700.0f, { 320, 150, 40, 40 }, 155.5f, 303.0f },
        PlacementCase { "NarrowPanelCentresAtANegativeX", 300.0f, {}, 0.0f, -44.5f }),
    [] (const auto& row) { return std::string (row.param.name); });
}
}

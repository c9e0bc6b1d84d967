/*
 * Checks where the equalizer display places band nodes and their label boxes. Node positions are
 * compared with DisplayRig's own xOf and yOf mappings. The table rows cover the gain scale, types
 * whose node sits on 0 dB, and the hold at 0.499 of the sample rate. Further tests check the 9 px
 * inset that keeps nodes inside the plot, label boxes placed above or below their node, and a box
 * that moves above a covered area when asked to avoid it.
 */
#include "DisplayRig.h"

#include <gtest/gtest.h>

namespace quirn::test
{
namespace
{
using quirn::test::operator<<;

// One table row: the band to set, the gain scale percent, and where the node is expected, given as
// a frequency and a dB value that go through the rig's mappings.
struct NodeRow
{
    const char* name;
    BandSetup band;
    float gainScalePercent;
    float expectedFrequency;
    float expectedDb;
};

class NodePosition : public ::testing::TestWithParam<NodeRow>
{
};

TEST_P (NodePosition, FollowsTheLogFrequencyAndLinearDecibelMapping)
{
    const auto& row = GetParam();
    DisplayRig rig;
    rig.setGainScale (row.gainScalePercent);
    rig.setBand (0, row.band);

    const auto node = rig.display->getNodePosition (0);
    // The 0.01 px tolerance means the node must sit on the mapped point itself, not merely near
    // it.
    EXPECT_NEAR (node.x, DisplayRig::xOf (row.expectedFrequency), 0.01f) << row.name << ": x of " << row.expectedFrequency << " Hz";
    EXPECT_NEAR (node.y, rig.yOf (row.expectedDb), 0.01f) << row.name << ": y of " << row.expectedDb << " dB";
}

// Worked rows: a -8 dB bell at 50 % scale sits at -4 dB; the 12 dB tilt shelf's node sits at half
// its gain, 6 dB; cuts and notches sit on 0 dB whatever their gain; 28 kHz on an unprepared
// processor is held at 0.499 times 48 kHz, 23952 Hz.
INSTANTIATE_TEST_SUITE_P (
    Bands, NodePosition,
    ::testing::Values (NodeRow { "bell at its gain", { FilterType::bell, 1000.0f, 6.0f }, 100.0f, 1000.0f, 6.0f },
                       NodeRow { "bell scaled by half", { FilterType::bell, 200.0f, -8.0f }, 50.0f, 200.0f, -4.0f },
                       NodeRow { "tilt shelf at half its gain", { FilterType::tiltShelf, 3000.0f, 12.0f }, 100.0f, 3000.0f, 6.0f },
                       NodeRow { "low cut on 0 dB", { FilterType::lowCut, 80.0f, 20.0f }, 100.0f, 80.0f, 0.0f },
                       NodeRow { "notch on 0 dB", { FilterType::notch, 5000.0f, -12.0f }, 100.0f, 5000.0f, 0.0f },
                       NodeRow { "no gain at 0 % scale", { FilterType::highShelf, 8000.0f, 10.0f }, 0.0f, 8000.0f, 0.0f },
                       NodeRow { "above 0.499 fs held at it (48 kHz unprepared)", { FilterType::bell, 28000.0f, 0.0f }, 100.0f,
                                 0.499f * 48000.0f, 0.0f }),
    rowName<NodeRow>);

TEST (NodePositionEdges, HeldNinePixelsInsideThePlot)
{
    DisplayRig rig;
    // Both +-30 dB bells lie outside the default +-12 dB range, so without the hold they would map
    // off the plot.
    rig.setBand (0, { FilterType::bell, 1000.0f, 30.0f });
    rig.setBand (1, { FilterType::bell, 1000.0f, -30.0f });
    EXPECT_FLOAT_EQ (rig.display->getNodePosition (0).y, 1.0f + 9.0f) << "+30 dB at +-12 dB sits 9 px below the plot top";
    EXPECT_FLOAT_EQ (rig.display->getNodePosition (1).y, (float) DisplayRig::height - 1.0f - 9.0f)
        << "-30 dB sits 9 px above the plot bottom";
}

TEST (NodePositionEdges, CapsAtTheRealNyquistOnceThePluginRuns)
{
    DisplayRig rig;
    // Both calls come before the band is set so the display reads 44.1 kHz rather than the 48 kHz
    // it uses unprepared; 0.499 times 44100 gives 22005.9 Hz.
    rig.processor.setRateAndBufferSizeDetails (44100.0, 512);
    rig.processor.prepareToPlay (44100.0, 512);
    rig.setBand (0, { FilterType::bell, 25000.0f, 0.0f });
    EXPECT_NEAR (rig.display->getNodePosition (0).x, DisplayRig::xOf (22005.9f), 0.01f) << "25 kHz at 44.1 kHz sits at 0.499 fs";
    // Undoes prepareToPlay before the rig is destroyed.
    rig.processor.releaseResources();
}

TEST (LabelLayout, SitsAboveLowNodesBelowHighOnesAndInsideThePlot)
{
    DisplayRig rig;
    rig.setBand (0, { FilterType::bell, 1000.0f, -6.0f });
    rig.setBand (1, { FilterType::bell, 1000.0f, 6.0f });
    // Band 2 at 20 Hz is used only to check how far in from the plot's left edge its box is held.
    rig.setBand (2, { FilterType::bell, 20.0f, 6.0f });
    const auto low = rig.display->getNodePosition (0), high = rig.display->getNodePosition (1);

    const auto lowBox = rig.display->getLabelLayout (0, false).box;
    const auto highBox = rig.display->getLabelLayout (1, false).box;
    // The offsets are symmetric: a 30 px box starting 49 px above the node ends 19 px above it,
    // and a box below starts 19 px under it.
    EXPECT_FLOAT_EQ (lowBox.getY(), low.y - 49.0f) << "a node in the lower half has its box above";
    EXPECT_FLOAT_EQ (highBox.getY(), high.y + 19.0f) << "a node in the upper half has its box below";
    EXPECT_FLOAT_EQ (lowBox.getHeight(), 30.0f);
    EXPECT_FLOAT_EQ (rig.display->getLabelLayout (2, false).box.getX(), 1.0f + 4.0f) << "held 4 px inside the left edge";

    const auto layout = rig.display->getLabelLayout (0, false);
    EXPECT_FLOAT_EQ (layout.bypassButton.getX(), layout.text.getRight()) << "buttons follow the text";
    EXPECT_FLOAT_EQ (layout.removeButton.getWidth(), 24.0f);
    EXPECT_FLOAT_EQ (layout.removeButton.getRight(), layout.box.getRight() - 5.0f) << "three 24 px buttons and 8 px of margin";
    // A band's bounds are its 22 px node square joined with its label box.
    EXPECT_EQ (rig.display->getBandBounds (0),
               juce::Rectangle<float> (22.0f, 22.0f).withCentre (low).getUnion (lowBox));
}

TEST (LabelLayout, MovesAboveTheCoveredAreaWhenItWouldOverlap)
{
    DisplayRig rig;
    rig.setBand (0, { FilterType::bell, 1000.0f, 6.0f });
    const auto box = rig.display->getLabelLayout (0, false).box.toNearestInt();
    // The covered area starts 2 px below the box, inside the 4 px margin the layout checks for.
    rig.display->setCoveredAreas (juce::RectangleList<int> (juce::Rectangle<int> (box.getX(), box.getBottom() + 2, 200, 100)));

    // With avoidance asked for, the box top becomes the panel top minus 38, so the 30 px box ends
    // 8 px above the panel.
    EXPECT_FLOAT_EQ (rig.display->getLabelLayout (0, true).box.getY(), (float) box.getBottom() + 2.0f - 38.0f)
        << "a panel within 4 px puts the box 38 px above its top";
    EXPECT_EQ (rig.display->getLabelLayout (0, false).box.toNearestInt(), box) << "without avoiding it stays";
}
}
}

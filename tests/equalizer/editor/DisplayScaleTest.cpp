/*
 * Checks stableDisplayScale, which takes the scale of the graphics context, clamps it to the
 * caller's range and records it on a LiveResizeShell among the component's ancestors. While that
 * shell reports a live resize, it returns the recorded scale, clamped, instead of the context's.
 * So drawing keeps the resolution it had before the resize. The card test checks that
 * cardRenderScale shares this held scale without letting its own narrower clamp change the value
 * the display gets.
 */
#include "equalizer/editor/DisplayScale.h"
#include "framework/interface/PanelCard.h"
#include "tests/framework/interface/LiveResizeShell.h"

#include <gtest/gtest.h>

namespace quirn
{
namespace
{
using Shell = kalvo::test::LiveResizeShell;

// Paints into an 8 x 8 image scaled by contextScale, so that the context reports exactly that
// scale.
float scaleAt (float contextScale, juce::Component& component, float lo = 0.25f, float hi = 8.0f)
{
    juce::Image target (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (target);
    g.addTransform (juce::AffineTransform::scale (contextScale));
    return stableDisplayScale (g, component, lo, hi);
}

TEST (DisplayScale, OutsideAShellIsTheContextScaleClamped)
{
    juce::Component loose;
    // Each row gives the context scale, the low and high limits, and the result: 0.1 rises to
    // 0.25, 10 falls to 8, and 1.0 rises to a lower limit of 2.
    const std::tuple<float, float, float, float> rows[] {
        { 1.5f, 0.25f, 8.0f, 1.5f }, { 0.1f, 0.25f, 8.0f, 0.25f }, { 10.0f, 0.25f, 8.0f, 8.0f },
        { 1.0f, 2.0f, 4.0f, 2.0f },
    };
    for (const auto& [contextScale, lo, hi, expected] : rows)
        EXPECT_FLOAT_EQ (scaleAt (contextScale, loose, lo, hi), expected)
            << "context scale " << contextScale << " in " << lo << ".." << hi;
}

class DisplayScaleInShell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The display sits two levels below the shell, with the panel between them.
        shell.addAndMakeVisible (panel);
        panel.addAndMakeVisible (display);
    }

    Shell shell;
    juce::Component panel;
    juce::Component display;
};

TEST_F (DisplayScaleInShell, FollowsTheContextAndStoresItWhenNotResizing)
{
    EXPECT_FLOAT_EQ (scaleAt (2.0f, display), 2.0f);
    EXPECT_FLOAT_EQ (shell.displayScale, 2.0f) << "the shell two levels up keeps the scale";
    EXPECT_FLOAT_EQ (scaleAt (3.0f, display), 3.0f);
    EXPECT_FLOAT_EQ (shell.displayScale, 3.0f);
}

TEST_F (DisplayScaleInShell, HoldsTheScaleFromBeforeALiveResize)
{
    scaleAt (2.0f, display);
    // Raises the shell's resize flag directly.
    shell.resizing = true;
    EXPECT_FLOAT_EQ (scaleAt (1.25f, display), 2.0f) << "during a live resize the earlier 2.0 is used";
    EXPECT_FLOAT_EQ (shell.displayScale, 2.0f);
    shell.resizing = false;
    EXPECT_FLOAT_EQ (scaleAt (1.25f, display), 1.25f) << "after the resize the context scale is taken";
}

TEST_F (DisplayScaleInShell, AResizeBeforeAnyScaleWasStoredTakesTheContextScale)
{
    shell.resizing = true;
    EXPECT_FLOAT_EQ (scaleAt (1.5f, display), 1.5f);
    // With no scale held yet, the context scale is taken and recorded even during the resize.
    EXPECT_FLOAT_EQ (shell.displayScale, 1.5f);
}

TEST_F (DisplayScaleInShell, HeldScaleIsClampedToTheCallersRange)
{
    scaleAt (6.0f, display);
    shell.resizing = true;
    EXPECT_FLOAT_EQ (scaleAt (1.0f, display, 0.25f, 4.0f), 4.0f) << "held 6.0 clamped to 0.25..4";
}

TEST_F (DisplayScaleInShell, ACardPaintedBeforeAResizeLeavesTheDisplayItsOwnScale)
{
    // The cards, clamped to 2..4, share the shell's held scale with the display, clamped to 0.25..8.
    const std::tuple<float, float> rows[] { { 1.0f, 2.0f }, { 5.0f, 4.0f } };
    for (const auto& [contextScale, cardScale] : rows)
    {
        // Each row first paints outside a resize, so the shell records that row's context scale.
        shell.resizing = false;
        scaleAt (contextScale, display);
        juce::Image target (juce::Image::ARGB, 8, 8, true);
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (contextScale));
        // Cards clamp to 2..4, so context 1.0 gives 2.0 and 5.0 gives 4.0, while the display
        // recorded 1.0 and 5.0 unclamped.
        EXPECT_FLOAT_EQ (kalvo::vesk::cardRenderScale (g, panel), cardScale) << "card at context scale " << contextScale;

        shell.resizing = true;
        // The context now asks for 1.5 times more, but the held scale wins.
        EXPECT_FLOAT_EQ (scaleAt (contextScale * 1.5f, display), contextScale)
            << "during a live resize the display keeps its scale from before, " << contextScale;
        EXPECT_FLOAT_EQ (kalvo::vesk::cardRenderScale (g, panel), cardScale)
            << "and the cards keep theirs, context scale " << contextScale;
    }
}

TEST_F (DisplayScaleInShell, TheShellItselfIsNotItsOwnAncestor)
{
    shell.displayScale = 5.0f;
    shell.resizing = true;
    // A walk that started at the shell itself would have returned the stored 5.0.
    EXPECT_FLOAT_EQ (scaleAt (1.0f, shell), 1.0f) << "the walk starts at the component's parent";
}
}
}

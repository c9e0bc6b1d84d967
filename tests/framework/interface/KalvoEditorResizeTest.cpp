/*
 * Tests how the editor reacts to sizes set from outside. Once a cached painter has recorded a
 * display scale, a resize starts a 180 ms settle timer. finishLiveResize then corrects the size
 * toward the base aspect, and the correction counts as one more resize. A host that refuses the
 * correction keeps its size, with letterboxed content. The constrainer holds the aspect only while
 * keepAspect says so. syncHostSize, started by a 250 ms timer after the parent changes, nudges the
 * editor one pixel and back once per distinct host size. The tests call the timer work directly
 * instead of waiting.
 */
#include "TestEditor.h"
#include "../processor/TestProduct.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
/** Counts the editor's size changes. */
struct ResizeCounter final : juce::ComponentListener
{
    // Counts only size changes, not moves; the nudge test expects two of them, one pixel out and
    // one back.
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override { resizes += wasResized ? 1 : 0; }
    int resizes = 0;
};

class EditorResize : public ::testing::Test
{
protected:
    EditorResize() { editor.addComponentListener (&counter); }
    ~EditorResize() override { editor.removeComponentListener (&counter); }

    /** Lets the card paint once, so that the shell has a display scale to hold. */
    void paintOnce() { editor.createComponentSnapshot (editor.getLocalBounds()); }

    juce::Point<int> size() const { return { editor.getWidth(), editor.getHeight() }; }

    testing::TestProduct product;
    test::TestEditor editor { product };
    ResizeCounter counter;
};

TEST_F (EditorResize, IsNotLiveBeforeAnyCachedPainterDrew)
{
    // A display scale of zero means nothing has painted yet, so a resize starts no live resize.
    EXPECT_FLOAT_EQ (editor.getResizeDisplayScale(), 0.0f);
    editor.setSize (1375, 900);
    EXPECT_FALSE (editor.isLiveResizing());
    EXPECT_FALSE (editor.resizeSettleTimer.isRunning());
}

TEST_F (EditorResize, AHostSizeOfAnotherAspectIsCorrectedOnceItSettles)
{
    paintOnce();
    EXPECT_GT (editor.getResizeDisplayScale(), 0.0f) << "the card recorded its scale";

    // 1400 / 720 is about 1.94 against the base 1100 / 720 of about 1.53, well outside the
    // tolerance.
    editor.setBounds (0, 0, 1400, 720);
    EXPECT_EQ (size(), juce::Point<int> (1400, 720)) << "the host's size is taken with any aspect";
    EXPECT_TRUE (editor.isLiveResizing());
    EXPECT_TRUE (editor.resizeSettleTimer.isRunning());
    EXPECT_EQ (editor.resizeSettleTimer.getInterval(), 180);

    editor.finishLiveResize();
    // The width moved by 300 px and the height by none, so 1400 * 720 / 1100 = 916.4 gives a
    // height of 916.
    EXPECT_EQ (size(), juce::Point<int> (1400, 916)) << "the width changed more, so it sets the scale";
    EXPECT_TRUE (editor.isLiveResizing()) << "the correction is a resize of its own";

    editor.finishLiveResize();
    EXPECT_FALSE (editor.isLiveResizing()) << "settled";
    EXPECT_FALSE (editor.resizeSettleTimer.isRunning());
    // 916 / 720 is about 1.272, close to 1400 / 1100, so the stored scale follows the corrected
    // height.
    EXPECT_FLOAT_EQ (product.getUiScale(), 916.0f / 720.0f) << "the scale that fits the corrected size";
}

TEST_F (EditorResize, ASizeTheHostRefusesIsNotCorrectedAgain)
{
    juce::Component host;
    host.setSize (1400, 720);
    host.addAndMakeVisible (editor);
    paintOnce();
    editor.setBounds (host.getLocalBounds());

    editor.finishLiveResize();
    EXPECT_EQ (size(), juce::Point<int> (1400, 916)) << "one correction is tried";
    editor.finishLiveResize();
    // After its one correction, the second finishLiveResize leaves the editor at the host's 1400 x
    // 720 and tries no further correction for that size.
    EXPECT_EQ (editor.getBounds(), host.getLocalBounds()) << "the editor takes back the host's size";
    EXPECT_FALSE (editor.isLiveResizing()) << "and settles there: the same size is not corrected twice";
    // (1400 - 1100) / 2 = 150 px to either side centres the base-width content at scale 1.
    EXPECT_EQ (editor.content.getTransform(), juce::AffineTransform::translation (150.0f, 0.0f))
        << "the content stays letterboxed";
    host.removeChildComponent (&editor);
}

TEST_F (EditorResize, AnAspectWithinToleranceSettlesAtOnce)
{
    paintOnce();
    // 1375 x 900 is exactly 1.25 times 1100 x 720, so the aspect matches and the resize settles on
    // the first call.
    editor.setSize (1375, 900);
    editor.finishLiveResize();
    EXPECT_FALSE (editor.isLiveResizing());
    EXPECT_EQ (size(), juce::Point<int> (1375, 900));
}

TEST_F (EditorResize, TheConstrainerKeepsTheAspectOnlyWhileTheCornerIsDragged)
{
    auto bounds = juce::Rectangle<int> (0, 0, 1400, 720);
    // The last four flags are checkBounds' stretching flags for top, left, bottom and right, which
    // makes this a bottom-right corner drag.
    editor.constrainer.checkBounds (bounds, editor.getBounds(), {}, false, false, true, true);
    EXPECT_EQ (bounds, juce::Rectangle<int> (0, 0, 1400, 720)) << "a host size keeps its aspect";

    auto tiny = juce::Rectangle<int> (0, 0, 100, 100);
    editor.constrainer.checkBounds (tiny, editor.getBounds(), {}, false, false, true, true);
    // The minimum size 660 x 432 is 0.6 times the base.
    EXPECT_EQ (tiny, juce::Rectangle<int> (0, 0, 660, 432)) << "but the size limits still apply";

    editor.constrainer.keepAspect = [] { return true; };
    auto dragged = juce::Rectangle<int> (0, 0, 1400, 720);
    editor.constrainer.checkBounds (dragged, editor.getBounds(), {}, false, false, true, true);
    // The 0.003 tolerance allows for rounding the corrected size to whole pixels.
    EXPECT_NEAR ((double) dragged.getWidth() / dragged.getHeight(), 1100.0 / 720.0, 0.003)
        << "a corner drag keeps the base aspect";
    EXPECT_DOUBLE_EQ (editor.constrainer.getFixedAspectRatio(), 1100.0 / 720.0) << "the ratio survives every check";
}

TEST_F (EditorResize, NudgesOncePerDistinctHostSize)
{
    juce::Component host;
    host.setSize (1100, 720);
    host.addAndMakeVisible (editor);
    counter.resizes = 0;

    host.setSize (1300, 720);
    EXPECT_TRUE (editor.hostSizeTimer.isRunning()) << "a host resize starts the sync timer";
    EXPECT_EQ (editor.hostSizeTimer.getInterval(), 250);
    editor.syncHostSize();
    EXPECT_FALSE (editor.hostSizeTimer.isRunning());
    // The editor itself stays at 1100 x 720; only the nudge resizes it, taller by one pixel and
    // back.
    EXPECT_EQ (counter.resizes, 2) << "one nudge: a pixel taller and back";
    EXPECT_EQ (size(), juce::Point<int> (1100, 720));

    editor.syncHostSize();
    EXPECT_EQ (counter.resizes, 2) << "the same host size is not nudged again";

    // 1102 x 722 is within two pixels of the editor's 1100 x 720 in each dimension, and the test
    // expects no nudge for it.
    host.setSize (1102, 722);
    editor.syncHostSize();
    EXPECT_EQ (counter.resizes, 2) << "two pixels or less are no difference";
    host.removeChildComponent (&editor);
}

TEST_F (EditorResize, DoesNotNudgeDuringALiveResize)
{
    juce::Component host;
    host.setSize (1100, 720);
    host.addAndMakeVisible (editor);
    paintOnce();
    // A resize after painting starts a live resize, and syncHostSize must leave the size alone
    // until it settles.
    editor.setSize (1375, 900);
    counter.resizes = 0;
    host.setSize (1600, 1000);
    editor.syncHostSize();
    EXPECT_EQ (counter.resizes, 0);
    host.removeChildComponent (&editor);
}

TEST_F (EditorResize, WithoutAParentThereIsNothingToSync)
{
    // With no parent there is no host size to compare, so nothing resizes.
    editor.syncHostSize();
    EXPECT_EQ (counter.resizes, 0);
}
}
}

/*
 * Tests SegmentSwitch through clicks, keys, the enabled state, accessibility handlers, rendering,
 * and binding to a bool parameter through SwitchAttachment. The selection is an index: -1 means
 * off on a one-segment switch. User actions report through onChange, while setSelected changes the
 * selection silently. Bound switches write the parameter through the undo manager, so each click
 * is one undo step. Host changes move the switch but add no undo step.
 */
#include "RenderSupport.h"
#include "WidgetSupport.h"
#include "../processor/TestProduct.h"

#include "framework/interface/SegmentSwitch.h"
#include "framework/interface/SwitchAttachment.h"

#include <gtest/gtest.h>

namespace kalvo::vesk
{
namespace
{
// Gives each switch fixed 90 x 20 bounds, so click positions map to known segments, and logs every
// value onChange reports.
struct Recorder
{
    explicit Recorder (SegmentSwitch& s)
    {
        s.setBounds (0, 0, 90, 20);
        s.onChange = [this] (int i) { changes.push_back (i); };
    }
    std::vector<int> changes;
};

// A single segment toggles between -1 and 0 on each click, starting at -1. Return does the same,
// and Left is not handled, so keyPressed returns false.
TEST (SegmentSwitchClicks, OneSegmentCyclesOffAndOn)
{
    SegmentSwitch autoGain ({ "AUTO" }, "Auto Gain");
    Recorder recorder (autoGain);
    EXPECT_EQ (autoGain.getSelected(), -1) << "starts off";
    for (int i = 0; i < 3; ++i)
        test::click (autoGain, 10, 10);
    EXPECT_EQ (recorder.changes, (std::vector<int> { 0, -1, 0 }));
    EXPECT_TRUE (autoGain.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (autoGain.getSelected(), -1) << "Return toggles like a click";
    EXPECT_FALSE (autoGain.keyPressed (juce::KeyPress (juce::KeyPress::leftKey))) << "no Left on one segment";
}

// With two segments, any click flips the selection. The second click lands on the already lit
// segment 1 and still turns it to 0, and the third lands on segment 0 and turns it back to 1.
TEST (SegmentSwitchClicks, OffOnTogglesWhereverTheClickLands)
{
    SegmentSwitch comp ({ "OFF", "ON" }, "Comp");
    Recorder recorder (comp);
    test::click (comp, 80, 10);
    test::click (comp, 80, 10);
    test::click (comp, 5, 10);
    EXPECT_EQ (recorder.changes, (std::vector<int> { 1, 0, 1 })) << "a click on the lit segment toggles too";
}

TEST (SegmentSwitchClicks, ThreeSegmentsSelectByPositionAndKeys)
{
    SegmentSwitch mode ({ "L", "M", "R" }, "Mode");
    Recorder recorder (mode);
    // 0.7 * 90 = 63 of the 90 pixels, which the switch maps to the third segment.
    test::click (mode, 0.7f * 90, 10);
    EXPECT_EQ (mode.getSelected(), 2) << "70 % of the width is the third segment";
    // A click beyond the right edge maps to the last segment. Since that segment is already
    // selected, nothing new is reported.
    test::click (mode, 200, 10);
    EXPECT_EQ (recorder.changes, (std::vector<int> { 2 })) << "outside on the right is the last one, already selected";
    mode.setSelected (0);
    EXPECT_EQ (recorder.changes.size(), 1u) << "setSelected does not notify";
    EXPECT_TRUE (mode.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (mode.getSelected(), 0);
    // The 0 at the back comes from the Left key, because the silent setSelected (0) above added
    // nothing.
    EXPECT_EQ (recorder.changes.back(), 0) << "Left at the first segment still reports it";
    // Return steps forward from 0 to 1, then Right goes to 2, so the next Return wraps to 0.
    EXPECT_TRUE (mode.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (mode.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (mode.getSelected(), 2);
    EXPECT_TRUE (mode.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (mode.getSelected(), 0) << "Return wraps around";
    EXPECT_FALSE (mode.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
}

// Disabling blocks only user input. setSelected still works and clamps an out-of-range index such
// as 9 to the last segment, 1.
TEST (SegmentSwitchClicks, ADisabledSwitchIgnoresTheUserButNotItsOwner)
{
    SegmentSwitch comp ({ "OFF", "ON" }, "Comp");
    Recorder recorder (comp);
    comp.setEnabled (false);
    test::click (comp, 10, 10);
    EXPECT_TRUE (recorder.changes.empty());
    comp.setSelected (1);
    EXPECT_EQ (comp.getSelected(), 1);
    comp.setSelected (9);
    EXPECT_EQ (comp.getSelected(), 1) << "clamped to the last segment";
}

// A switch of one or two segments is exposed as a toggle button. Pressing it selects the next
// state, and it reads as checked when the last segment is selected, which is segment 0 for a
// one-segment switch.
TEST (SegmentSwitchAccessibility, TwoSegmentsAreACheckableToggle)
{
    SegmentSwitch comp ({ "OFF", "ON" }, "Comp");
    const auto handler = comp.createAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::toggleButton);
    EXPECT_FALSE (handler->getCurrentState().isChecked());
    test::accessibilityPress (*handler);
    EXPECT_EQ (comp.getSelected(), 1);
    EXPECT_TRUE (handler->getCurrentState().isChecked()) << "checked on the last segment";

    SegmentSwitch autoGain ({ "AUTO" }, "Auto Gain");
    const auto single = autoGain.createAccessibilityHandler();
    test::accessibilityPress (*single);
    EXPECT_EQ (autoGain.getSelected(), 0);
    EXPECT_TRUE (single->getCurrentState().isChecked()) << "a one-segment switch is checked when on";
}

// Three or more segments are exposed as a combo box. After one press, its value interface reads
// the label of the selected segment, here "M".
TEST (SegmentSwitchAccessibility, ThreeSegmentsAreAComboBoxReadingTheSelection)
{
    SegmentSwitch mode ({ "L", "M", "R" }, "Mode");
    const auto handler = mode.createAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::comboBox);
    test::accessibilityPress (*handler);
    ASSERT_NE (handler->getValueInterface(), nullptr);
    EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), "M");
}

// Each test gets a fresh TestProduct. Its bypass parameter serves as the bool the switches bind
// to, and parameterOn reads its current value.
class BoundSwitch : public ::testing::Test
{
protected:
    bool parameterOn() const { return product.bypassParameter->get(); }

    testing::TestProduct product;
};

// On a one-segment switch, parameter on is segment 0 and off is -1. The click writes through the
// undo manager, while the host's setValueNotifyingHost only moves the switch. So a single undo
// restores on and leaves nothing more to undo.
TEST_F (BoundSwitch, OneSegmentShowsTheParameterAndWritesItInOneUndoStep)
{
    product.bypassParameter->setValueNotifyingHost (1.0f);
    SegmentSwitch autoGain ({ "AUTO" }, "Auto Gain");
    SwitchAttachment attachment (autoGain, *product.bypassParameter, &product.undoManager);
    EXPECT_EQ (autoGain.getSelected(), 0) << "segment 0 is the parameter on";
    test::click (autoGain, 10, 10);
    EXPECT_FALSE (parameterOn());
    EXPECT_EQ (autoGain.getSelected(), -1);
    product.bypassParameter->setValueNotifyingHost (1.0f);
    EXPECT_EQ (autoGain.getSelected(), 0) << "follows the host";
    EXPECT_TRUE (product.undoManager.canUndo());
    product.undoManager.undo();
    EXPECT_TRUE (parameterOn()) << "one undo takes back the click";
    EXPECT_FALSE (product.undoManager.canUndo()) << "the host change made no undo step";
}

// On a two-segment switch, segment 1 is on. The attachment takes over onChange, so the earlier
// counter never runs. The single undo takes back only the second click, leaving the parameter on
// and the switch on segment 1.
TEST_F (BoundSwitch, OffOnWritesSegmentOneAsOn)
{
    SegmentSwitch comp ({ "OFF", "ON" }, "Comp");
    int earlier = 0;
    comp.onChange = [&] (int) { ++earlier; };
    SwitchAttachment attachment (comp, *product.bypassParameter, &product.undoManager);
    EXPECT_EQ (comp.getSelected(), 0);
    test::click (comp, 10, 10);
    EXPECT_TRUE (parameterOn());
    EXPECT_EQ (earlier, 0) << "the attachment replaces an earlier onChange";
    test::click (comp, 10, 10);
    EXPECT_FALSE (parameterOn());
    product.undoManager.undo();
    EXPECT_TRUE (parameterOn());
    EXPECT_EQ (comp.getSelected(), 1);
}

// Snapshots are taken at scale 1 and 2 and probed at logical points multiplied by the scale. x 50
// lies in the second cell, which spans about 39.8 to 76.2, and x 12 lies in the first.
TEST (SegmentSwitchRender, TheSelectedCellIsLitPearl)
{
    test::useProductSkin();
    for (const auto scale : { 1.0f, 2.0f })
    {
        SegmentSwitch comp ({ "OFF", "ON" }, "Comp");
        comp.setBounds (0, 0, 80, 22);
        comp.setSelected (1);
        const auto image = comp.createComponentSnapshot (comp.getLocalBounds(), true, scale);
        test::writePng (image, "segmentswitch-on-scale" + juce::String ((int) scale));
        // Cells are 36.4 wide from x 3.4; probe near each cell's top, clear of the text.
        const auto at = [&] (float x, float y) { return image.getPixelAt (juce::roundToInt (x * scale), juce::roundToInt (y * scale)); };
        EXPECT_GT (at (50, 5).getBrightness(), 0.9f) << "lit cell near its white top at scale " << scale;
        EXPECT_LT (at (50, 17).getBrightness(), at (50, 5).getBrightness()) << "the pearl darkens downwards";
        EXPECT_LT (at (12, 5).getBrightness(), 0.5f) << "the other cell shows the glass at scale " << scale;
    }
}
}
}

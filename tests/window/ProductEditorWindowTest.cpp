/*
 * Builds the product's QuirnEditor from a prepared QuirnProcessor with every band switched off and
 * shows it as a desktop window. Each test drives the graph display, the band panel and other
 * controls with real X pointer and key events sent through xdotool. The checks read the
 * processor's parameters, its undo history and the system clipboard. Several tests send stray
 * input during a drag — a key press, a paste or a pen — and check that it changes nothing and that
 * the drag stays one gesture and one undo step. TearDown waits for any drag to end, so a release
 * still in flight cannot leak into the next test.
 */
#include "WindowSupport.h"
#include "equalizer/editor/QuirnEditor.h"
#include "equalizer/engine/QuirnProcessor.h"
#include "framework/interface/PresetProduct.h"
#include "tests/framework/interface/WidgetSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace quirn
{
namespace
{
/** The product's own editor in a window of its own, as a host shows it, on a running processor. */
class ProductEditorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (kalvo::test::haveDisplay()) << "no X display: run the window tests through tools/xvfb.sh";
        // Prepares the processor at 48 kHz with 512-sample blocks before the editor exists, so the
        // editor is built on a running processor.
        processor.prepareToPlay (48000.0, 512);
        // Switches every band off, so each test starts with an empty graph; bandsOn() is 0.
        for (auto& band : processor.bandParameters)
            band.on->setValueNotifyingHost (0.0f);
        // The cast gives null if createEditor returns any other type, and the assertion below
        // stops the test in that case.
        editor.reset (dynamic_cast<QuirnEditor*> (processor.createEditor()));
        ASSERT_NE (editor, nullptr);
        editor->setTopLeftPosition (30, 30);
        editor->addToDesktop (0);
        editor->setVisible (true);
        ASSERT_TRUE (kalvo::test::dispatchUntil ([this] { return editor->isShowing() && editor->getPeer() != nullptr; }));
    }

    void TearDown() override
    {
        // A release still queued would reach no window once this one is gone, and JUCE would take the next
        // test's press for a second button.
        kalvo::test::dispatchUntil ([] { return ! juce::Desktop::getInstance().getMainMouseSource().isDragging(); });
        editor.reset();
    }

    int bandsOn() const
    {
        // Counts the bands whose on parameter is set, from 0 up to the size of bandParameters.
        int count = 0;
        for (const auto& band : processor.bandParameters)
            count += band.on->get() ? 1 : 0;
        return count;
    }

    /** A point of the display at fractions of its width and height, on the screen. */
    juce::Point<int> onDisplay (float x, float y) const
    {
        const auto area = editor->getDisplay().getScreenBounds();
        // The fractions scale the display's screen bounds and round to whole pixels. For a display
        // at x 100 and 800 px wide, 0.5 gives screen x 500.
        return { area.getX() + juce::roundToInt ((float) area.getWidth() * x), area.getY() + juce::roundToInt ((float) area.getHeight() * y) };
    }

    QuirnProcessor processor;
    // Declared after the processor it was created from, so it is destroyed first even without the
    // reset in TearDown.
    std::unique_ptr<QuirnEditor> editor;
};

TEST_F (ProductEditorWindow, DoubleClickAddsABandThatThePanelShowsAndADragMoves)
{
    ASSERT_EQ (bandsOn(), 0);
    EXPECT_FALSE (editor->getPanel().isVisible());

    ASSERT_TRUE (kalvo::test::pointerTo (onDisplay (0.5f, 0.3f)));
    kalvo::test::dispatchBriefly();
    // Two clicks 60 ms apart, close enough together for JUCE to take the second as a double-click.
    ASSERT_TRUE (kalvo::test::xdotool ({ "click", "--repeat", "2", "--delay", "60", "1" }));
    ASSERT_TRUE (kalvo::test::dispatchUntil ([this] { return bandsOn() == 1; })) << "a double-click on the graph adds a band";
    const auto band = editor->getDisplay().getSelectedBand();
    ASSERT_GE (band, 0) << "the new band is selected";
    EXPECT_TRUE (kalvo::test::dispatchUntil ([this] { return editor->getPanel().isVisible(); })) << "and the panel shows it";
    EXPECT_EQ (editor->getPanel().getSelectedBand(), band);

    const auto frequencyBefore = processor.bandParameters[(size_t) band].freq->get();
    // Node positions are in display coordinates; adding the display's screen position gives the
    // screen point xdotool needs.
    const auto node = editor->getDisplay().getNodePosition (band).toInt() + editor->getDisplay().getScreenPosition();
    ASSERT_TRUE (kalvo::test::pointerTo (node));
    kalvo::test::dispatchBriefly();
    ASSERT_TRUE (kalvo::test::xdotool ({ "mousedown", "1" }));
    kalvo::test::dispatchBriefly();
    // Ten steps of 12 px move the node 120 px left. The check only needs the frequency to fall
    // below 80 % of its starting value.
    for (int step = 1; step <= 10; ++step)
    {
        ASSERT_TRUE (kalvo::test::pointerTo (node + juce::Point<int> (-12 * step, 0)));
        kalvo::test::dispatchBriefly();
    }
    ASSERT_TRUE (kalvo::test::xdotool ({ "mouseup", "1" }));
    EXPECT_TRUE (kalvo::test::dispatchUntil ([&] { return processor.bandParameters[(size_t) band].freq->get() < frequencyBefore * 0.8f; }))
        << "dragging the node to the left lowers the frequency from " << frequencyBefore;
    EXPECT_EQ (bandsOn(), 1) << "the drag adds no band";
}

TEST_F (ProductEditorWindow, DraggingTheRangeKnobToZeroKeepsThePlateOpenWhileThePointerIsOffTheKnob)
{
    auto& bell = processor.bandParameters[0];
    // Sets the band's range to −24 dB through the parameter's own normalisation and switches the
    // band on, so the panel shows the dynamics plate with the range knob.
    bell.dyn->setValueNotifyingHost (bell.dyn->convertTo0to1 (-24.0f));
    bell.on->setValueNotifyingHost (1.0f);
    editor->getDisplay().selectBand (0);
    auto& panel = editor->getPanel();
    ASSERT_TRUE (kalvo::test::dispatchUntil ([&] { return panel.isDynamicsShown() && panel.getRangeKnob()->isShowing(); }));

    // 220 px cover the knob's 48 dB: 110 px beyond the drag's start bring -24 dB to 0, far above the knob.
    const auto start = panel.getRangeKnob()->getScreenBounds().getCentre();
    ASSERT_TRUE (kalvo::test::pointerTo (start));
    kalvo::test::dispatchBriefly();
    ASSERT_TRUE (kalvo::test::xdotool ({ "mousedown", "1" }));
    kalvo::test::dispatchBriefly();
    // 23 steps of 5 px move the pointer 115 px up, past the 110 px that bring the range to 0. The
    // wait then accepts any value within 0.05 of 0.
    for (int step = 1; step <= 23; ++step)
    {
        ASSERT_TRUE (kalvo::test::pointerTo (start - juce::Point<int> (0, 5 * step)));
        kalvo::test::dispatchBriefly();
    }
    ASSERT_TRUE (kalvo::test::dispatchUntil ([&] { return std::abs (bell.dyn->get()) < 0.05f; })) << bell.dyn->get();
    // A few ticks of the panel's 20 Hz timer with the button still down.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    // The mid-drag state is captured here and checked only after mouseup, so a failed check cannot
    // leave the X button held down.
    const auto shownInMidDrag = panel.isDynamicsShown() && panel.getRangeKnob()->isVisible();
    ASSERT_TRUE (kalvo::test::xdotool ({ "mouseup", "1" }));
    kalvo::test::dispatchBriefly();
    EXPECT_TRUE (shownInMidDrag) << "the plate and the knob being dragged stay up";
    // After release, the plate must still be open even though the range now reads 0.
    EXPECT_TRUE (panel.isDynamicsShown()) << "a range dialled to 0 on the Range knob itself keeps the plate open";
}

TEST_F (ProductEditorWindow, ADoubleClickOnThePanelsRemoveKeyRemovesTheBandAndAddsNone)
{
    auto& bell = processor.bandParameters[2];
    bell.freq->setValueNotifyingHost (bell.freq->convertTo0to1 (300.0f));
    bell.on->setValueNotifyingHost (1.0f);
    editor->getDisplay().selectBand (2);
    auto& panel = editor->getPanel();
    ASSERT_TRUE (kalvo::test::dispatchUntil ([&] { return panel.getRemoveKey().isShowing(); }));

    // The first click removes the band and hides the panel, so the second click of the
    // double-click lands on the graph underneath; a double-click on the graph would add a band.
    ASSERT_TRUE (kalvo::test::pointerTo (panel.getRemoveKey().getScreenBounds().getCentre()));
    kalvo::test::dispatchBriefly();
    ASSERT_TRUE (kalvo::test::xdotool ({ "click", "--repeat", "2", "--delay", "60", "1" }));
    ASSERT_TRUE (kalvo::test::dispatchUntil ([&] { return ! bell.on->get(); })) << "the key removes the band";
    // Allows 200 ms for a band the second click might add to show up before counting.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_EQ (bandsOn(), 0) << "the second press, on the graph under the hidden panel, adds no band";
}

TEST_F (ProductEditorWindow, CtrlCAndCtrlVCopyABandThroughTheClipboardAndForeignTextIsRefused)
{
    auto& bell = processor.bandParameters[4];
    bell.freq->setValueNotifyingHost (bell.freq->convertTo0to1 (2500.0f));
    bell.gain->setValueNotifyingHost (bell.gain->convertTo0to1 (-4.5f));
    bell.on->setValueNotifyingHost (1.0f);
    auto& display = editor->getDisplay();
    display.selectBand (4);
    // Without a window manager the keys go to the window under the pointer.
    ASSERT_TRUE (kalvo::test::pointerTo (onDisplay (0.5f, 0.1f)));
    // Keyboard focus goes to the display, so Ctrl+C and Ctrl+V reach its key handling.
    display.grabKeyboardFocus();
    ASSERT_TRUE (kalvo::test::dispatchUntil ([&] { return display.hasKeyboardFocus (false); }));

    // Each key is handled before the clipboard is read: a read takes pending X events off the
    // connection, where the message loop would not see them.
    const auto press = [] (const char* keys)
    {
        // Returns whether xdotool sent the key; the caller checks what the key did.
        const auto sent = kalvo::test::xdotool ({ "key", keys });
        juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
        return sent;
    };
    ASSERT_TRUE (press ("ctrl+c"));
    // The copied text starts with the band tag followed by the band's fields as name=value pairs.
    ASSERT_TRUE (juce::SystemClipboard::getTextFromClipboard().startsWith ("KalvoQuirnBand1 type=0.0000 freq=2500.0"))
        << "Ctrl+C puts the selected band on the clipboard";

    ASSERT_TRUE (press ("ctrl+v"));
    // The copy goes into the first free band, index 0, which then becomes selected.
    ASSERT_TRUE (kalvo::test::dispatchUntil ([this] { return bandsOn() == 2; })) << "Ctrl+V pastes it into a free band";
    const auto& copy = processor.bandParameters[0];
    EXPECT_NEAR (copy.freq->get(), 2500.0f, 0.5f);
    EXPECT_NEAR (copy.gain->get(), -4.5f, 1.0e-3f);
    EXPECT_EQ (display.getSelectedBand(), 0) << "the pasted band is selected";

    // The text is otherwise well formed, but its leading space means it does not start with the
    // tag, so it must be refused.
    juce::SystemClipboard::copyTextToClipboard (" KalvoQuirnBand1 type=2");
    ASSERT_TRUE (press ("ctrl+v"));
    EXPECT_EQ (bandsOn(), 2) << "text that does not start with the tag is not pasted";
    // The first item of the display's menu must offer "Paste band" but greyed out while the
    // clipboard holds this text.
    const auto menu = display.createScreenMenu();
    juce::PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "Paste band");
    EXPECT_FALSE (items.getItem().isEnabled) << "nor offered";
}
TEST_F (ProductEditorWindow, ACtrlVInMidDragPastesNothingAndTheDragStaysOneUndoStep)
{
    auto& bell = processor.bandParameters[3];
    bell.freq->setValueNotifyingHost (bell.freq->convertTo0to1 (1000.0f));
    bell.on->setValueNotifyingHost (1.0f);
    // Gives the display 200 ms to pick up the new parameter values before the node's position is
    // read.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    auto& display = editor->getDisplay();
    // The clipboard holds well-formed band text, so a paste would add a band if it were allowed.
    juce::SystemClipboard::copyTextToClipboard ("KalvoQuirnBand1 type=0.0000 freq=5000.0000");
    const auto node = display.getNodePosition (3).toInt() + display.getScreenPosition();
    ASSERT_TRUE (kalvo::test::pointerTo (node));
    display.grabKeyboardFocus();
    ASSERT_TRUE (kalvo::test::dispatchUntil ([&] { return display.hasKeyboardFocus (false); }));
    // The setup changes are cleared from the undo history, so only the drag can leave undo steps.
    processor.undoManager.clearUndoHistory();

    ASSERT_TRUE (kalvo::test::xdotool ({ "mousedown", "1" }));
    kalvo::test::dispatchBriefly();
    // Twelve steps of 8 px move the node 96 px right. Ctrl+V is pressed after the fifth step,
    // while the button is still down.
    for (int step = 1; step <= 12; ++step)
    {
        ASSERT_TRUE (kalvo::test::pointerTo (node + juce::Point<int> (8 * step, 0)));
        kalvo::test::dispatchBriefly();
        if (step == 5)
        {
            ASSERT_TRUE (kalvo::test::xdotool ({ "key", "ctrl+v" }));
            juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
        }
    }
    ASSERT_TRUE (kalvo::test::xdotool ({ "mouseup", "1" }));
    ASSERT_TRUE (kalvo::test::dispatchUntil ([] { return ! juce::Desktop::getInstance().getMainMouseSource().isDragging(); }));
    EXPECT_EQ (bandsOn(), 1) << "a paste would have taken in the rest of the drag";
    // Dragging right must raise the frequency above 1200 Hz.
    EXPECT_GT (bell.freq->get(), 1200.0f);
    processor.undo();
    EXPECT_NEAR (bell.freq->get(), 1000.0f, 0.5f) << "one undo step takes the whole drag back";
    // One undo returns the band to 1000 Hz and leaves nothing more to undo, so the drag made a
    // single undo step.
    EXPECT_FALSE (processor.undoManager.canUndo());
}
TEST_F (ProductEditorWindow, APenOnTheDisplayDuringAMouseDragOfANodeIsIgnored)
{
    auto& held = processor.bandParameters[3];
    auto& other = processor.bandParameters[5];
    for (auto* band : { &held, &other })
        band->on->setValueNotifyingHost (1.0f);
    held.freq->setValueNotifyingHost (held.freq->convertTo0to1 (200.0f));
    other.freq->setValueNotifyingHost (other.freq->convertTo0to1 (5000.0f));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    auto& display = editor->getDisplay();
    // JUCE makes a pen's source when a window first meets the pen. It shares index 0 with the mouse.
    juce::Component penWindow;
    // A throwaway window receives one pen press and one pen release, so JUCE creates a pen source
    // that this test can find afterwards.
    penWindow.setBounds (0, 0, 20, 20);
    penWindow.addToDesktop (0);
    // The second event has no button, so the pen source is not left pressed.
    for (const auto mods : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
        penWindow.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::pen, { 5.0f, 5.0f }, mods, 1.0f, 0.0f,
                                               juce::Time::currentTimeMillis(), {}, 0);
    penWindow.removeFromDesktop();
    std::optional<juce::MouseInputSource> pen;
    // Picks out the pen from the desktop's mouse sources.
    for (int i = 0; i < juce::Desktop::getInstance().getNumMouseSources(); ++i)
        if (auto* source = juce::Desktop::getInstance().getMouseSource (i); source != nullptr && source->isPen())
            pen = *source;
    ASSERT_TRUE (pen.has_value());
    // Builds a left-button pen event at a point in display coordinates, aimed at the display. The
    // display's handlers are then called directly, without going through X.
    const auto penAt = [&] (juce::Point<float> onDisplay)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (*pen, onDisplay, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &display,
                                 &display, now, onDisplay, now, 1, false);
    };
    // Counts gesture begins and ends on the held band's frequency, to show that the mouse drag
    // stays a single gesture.
    kalvo::test::GestureCounter gestures;
    held.freq->addListener (&gestures);
    processor.undoManager.clearUndoHistory();

    const auto node = display.getNodePosition (3).toInt() + display.getScreenPosition();
    ASSERT_TRUE (kalvo::test::pointerTo (node));
    kalvo::test::dispatchBriefly();
    ASSERT_TRUE (kalvo::test::xdotool ({ "mousedown", "1" }));
    kalvo::test::dispatchBriefly();
    ASSERT_TRUE (kalvo::test::pointerTo (node + juce::Point<int> (20, 0)));
    kalvo::test::dispatchBriefly();
    const auto otherNode = display.getNodePosition (5);
    // While the mouse holds band 3, the pen presses band 5's node, drags it 60 px left and lets
    // go.
    display.mouseDown (penAt (otherNode));
    display.mouseDrag (penAt (otherNode + juce::Point<float> (-60.0f, 0.0f)));
    display.mouseUp (penAt (otherNode + juce::Point<float> (-60.0f, 0.0f)));
    // The mouse drag goes on after the pen's events.
    ASSERT_TRUE (kalvo::test::pointerTo (node + juce::Point<int> (40, 0)));
    kalvo::test::dispatchBriefly();
    const auto heldWhileDown = held.freq->get();
    ASSERT_TRUE (kalvo::test::xdotool ({ "mouseup", "1" }));
    ASSERT_TRUE (kalvo::test::dispatchUntil ([] { return ! juce::Desktop::getInstance().getMainMouseSource().isDragging(); }));
    held.freq->removeListener (&gestures);

    EXPECT_NEAR (other.freq->get(), 5000.0f, 0.5f) << "the pen moves no band";
    // Starting from 200 Hz, a value above 220 shows the mouse kept moving its band after the pen's
    // events.
    EXPECT_GT (heldWhileDown, 220.0f) << "the mouse's drag goes on to its end";
    // Exactly one begin and one end: the pen neither opened a second gesture nor ended the
    // mouse's.
    EXPECT_EQ (gestures.begun, 1);
    EXPECT_EQ (gestures.ended, 1);
    processor.undo();
    EXPECT_NEAR (held.freq->get(), 200.0f, 0.5f) << "one undo step takes the whole drag back";
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (ProductEditorWindow, AKeyOnAnotherControlDuringAKnobDragDoesNothingAndTheDragStaysOneUndoStep)
{
    auto& bell = processor.bandParameters[3];
    bell.on->setValueNotifyingHost (1.0f);
    editor->getDisplay().selectBand (3);
    ASSERT_TRUE (kalvo::test::dispatchUntil ([this] { return editor->getPanel().getTypeDropdown().isShowing(); }));
    // Searches the whole editor, not just the panel, for a component with the given title.
    const auto findTitled = [this] (const juce::String& title) { return kalvo::test::findTitled<juce::Component> (*editor, title); };
    auto* knob = findTitled ("Output");
    ASSERT_NE (knob, nullptr);
    auto* output = processor.parameters.getParameter ("output");
    // Takes a snapshot of every parameter's normalised value in parameter order, so
    // getParameterIndex picks out the matching entry.
    const auto valuesOfAll = [this]
    {
        std::vector<float> values;
        for (auto* parameter : processor.getParameters())
            values.push_back (parameter->getValue());
        return values;
    };

    // Two rounds: Return on the "Next preset" control and Down on the type dropdown. Each key
    // would change state if it were handled.
    const std::pair<juce::Component*, const char*> keys[] { { findTitled ("Next preset"), "Return" },
                                                            { &editor->getPanel().getTypeDropdown(), "Down" } };
    for (const auto& [control, key] : keys)
    {
        ASSERT_NE (control, nullptr);
        // Output is reset to 0 at the start of each round, so the upward drag raises it from the
        // same place every time.
        output->setValueNotifyingHost (output->convertTo0to1 (0.0f));
        control->grabKeyboardFocus();
        ASSERT_TRUE (kalvo::test::dispatchUntil ([&] { return control->hasKeyboardFocus (false); }));
        const auto presetName = processor.presetManager.getCurrentPresetName();
        processor.undoManager.clearUndoHistory();
        const auto before = valuesOfAll();

        const auto centre = knob->getScreenBounds().getCentre();
        ASSERT_TRUE (kalvo::test::pointerTo (centre));
        kalvo::test::dispatchBriefly();
        ASSERT_TRUE (kalvo::test::xdotool ({ "mousedown", "1" }));
        kalvo::test::dispatchBriefly();
        // Twelve steps of 6 px move the pointer 72 px up. The key is pressed after the fifth step.
        for (int step = 1; step <= 12; ++step)
        {
            ASSERT_TRUE (kalvo::test::pointerTo (centre - juce::Point<int> (0, 6 * step)));
            kalvo::test::dispatchBriefly();
            if (step == 5)
            {
                ASSERT_TRUE (kalvo::test::xdotool ({ "key", key }));
                juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
            }
        }
        ASSERT_TRUE (kalvo::test::xdotool ({ "mouseup", "1" }));
        ASSERT_TRUE (kalvo::test::dispatchUntil ([] { return ! juce::Desktop::getInstance().getMainMouseSource().isDragging(); }));
        // Allows another 100 ms for late messages before comparing.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

        // An unchanged preset name shows that Return did not move to the next preset.
        EXPECT_EQ (processor.presetManager.getCurrentPresetName(), presetName) << key;
        auto expected = before;
        const auto outputIndex = output->getParameterIndex();
        // The expected snapshot is the one from before the drag with only output's entry updated;
        // that entry must have risen.
        expected[(size_t) outputIndex] = output->getValue();
        EXPECT_GT (expected[(size_t) outputIndex], before[(size_t) outputIndex]) << key;
        EXPECT_EQ (valuesOfAll(), expected) << key << ": only the dragged knob's parameter moved";
        processor.undo();
        // One undo must bring every parameter back to its snapshot and leave the history empty.
        EXPECT_EQ (valuesOfAll(), before) << key << ": one undo step takes the whole drag back";
        EXPECT_FALSE (processor.undoManager.canUndo()) << key;
    }
}
} // namespace
} // namespace quirn

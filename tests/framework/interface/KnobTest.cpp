/*
 * Drives Knob with hand-built mouse, wheel and key events against a test product's first parameter
 * (-10..10, default 0, normalised 0.5) and its undo manager. The tests fix the knob's numbers: a
 * drag moves only once it has passed 3 px, then 220 px covers the full range, and Shift moves a
 * tenth as fast. Each drag, key press or wheel event is one undo step and one host gesture. Other
 * tests cover parsing of typed and pasted text, a text entry whose close arrives as a posted
 * message, the context menu, accessibility, the drawn value's glide after host changes, and
 * rendering at two scales.
 */
#include "RenderSupport.h"
#include "WidgetSupport.h"

#include "framework/interface/Knob.h"
#include "framework/processor/ParameterFactories.h"
#include "framework/processor/TestProduct.h"

#include <gtest/gtest.h>

#include <limits>

namespace kalvo
{
namespace
{
// Tolerance in normalised units; 1e-4 of the 20-unit range is 0.002.
constexpr float tolerance = 1.0e-4f;
const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys leftShift (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);

/** A knob on the first parameter (-10..10, default 0) of a test product, with the product's undo history. */
class KnobFixture : public ::testing::Test
{
protected:
    KnobFixture()
    {
        // 70 x 100 leaves room for a 16 px caption row, the face and a value row, as the layout
        // test shows.
        knob.setBounds (0, 0, 70, 100);
        knob.onChange = [this] { ++changes; };
    }

    // The product's first parameter as a ranged parameter, so tests can convert between real and
    // normalised values.
    juce::RangedAudioParameter& parameter() { return *dynamic_cast<juce::RangedAudioParameter*> (product.getParameters()[0]); }

    /** Sets the parameter the way the host does, outside any gesture of the plug-in. */
    void setFromHost (float normalised) { parameter().setValueNotifyingHost (normalised); }

    // Builds an event at a position with downAt as the press point; the last argument marks the
    // mouse as dragged whenever the two differ.
    juce::MouseEvent mouseAt (juce::Point<float> position, juce::Point<float> downAt, juce::ModifierKeys mods, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, now,
                 downAt, now, clicks, position != downAt };
    }

    /** Presses at the knob's centre, moves through the offsets and releases. */
    void drag (std::initializer_list<juce::Point<float>> offsets, juce::ModifierKeys mods = left)
    {
        // (35, 50) is the centre of the 70 x 100 knob.
        const juce::Point<float> start (35.0f, 50.0f);
        knob.mouseDown (mouseAt (start, start, mods));
        auto last = start;
        for (const auto offset : offsets)
            knob.mouseDrag (mouseAt (last = start + offset, start, mods));
        knob.mouseUp (mouseAt (last, start, mods));
    }

    void wheel (float deltaY, juce::ModifierKeys mods = {})
    {
        // Only deltaY is set; every other wheel field stays zero.
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        knob.mouseWheelMove (mouseAt ({ 35.0f, 50.0f }, { 35.0f, 50.0f }, mods), details);
    }

    // Returns whether the knob consumed the key.
    bool press (int keyCode, juce::ModifierKeys mods = {}) { return knob.keyPressed (juce::KeyPress (keyCode, mods, 0)); }

    // Runs the message loop for 20 ms so that posted messages, such as the text entry's close, are
    // delivered.
    static void settleMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    testing::TestProduct product;
    // Declared after product, because members are built in declaration order and parameter() reads
    // the product.
    Knob knob { parameter(), &product.undoManager, "Gain", Knob::Style::plain };
    int changes = 0;
};

/** A standalone parameter in dB on -5..+5 dB. */
struct DecibelKnob
{
    // Declared before the knob, which binds to it; a null undo manager means these edits keep no
    // undo history.
    std::unique_ptr<juce::AudioParameterFloat> parameter = params::decibels ("gain", "Gain", -5.0f, 5.0f, 0.0f, 0.0f);
    Knob knob { *parameter, nullptr, "Gain", Knob::Style::prominent };
};

/** A standalone choice of ratios, on 2 : 1. */
struct RatioKnob
{
    // Index 1, "2 : 1", is the starting choice.
    std::unique_ptr<juce::AudioParameterChoice> parameter = std::make_unique<juce::AudioParameterChoice> (
        juce::ParameterID { "ratio", 1 }, "Ratio", juce::StringArray { "1.5 : 1", "2 : 1", "4 : 1", "Hard" }, 1);
    Knob knob { *parameter, nullptr, "Ratio", Knob::Style::plain };
};

using test::GestureCounter;
}

TEST_F (KnobFixture, StartsOnTheParameterWithoutAnimation)
{
    // Default 0 on -10..10 normalises to 0.5.
    EXPECT_NEAR (knob.getValue(), 0.5f, tolerance);
    EXPECT_NEAR (knob.getDrawnValue(), 0.5f, tolerance) << "first paint shows the value";
    EXPECT_EQ (knob.getTitle(), "Gain");
    EXPECT_TRUE (knob.getWantsKeyboardFocus());
    EXPECT_FALSE (knob.getMouseClickGrabsKeyboardFocus());
}

TEST_F (KnobFixture, LayoutOfCaptionFaceAndValueScreen)
{
    // The caption takes the top 16 px and the value row the bottom 19 px (81 + 19 = 100). The face
    // is a 61 px square centred between them: (70 - 61) / 2 = 4.5, and 16 + 61 = 77 stays above
    // 81.
    EXPECT_EQ (knob.getCaptionArea(), juce::Rectangle<int> (0, 0, 70, 16));
    EXPECT_EQ (knob.getValueArea(), juce::Rectangle<int> (6, 81, 58, 19));
    EXPECT_EQ (knob.getKnobArea(), juce::Rectangle<float> (4.5f, 16.0f, 61.0f, 61.0f));

    knob.setSize (100, 30);
    // The value row keeps its 58 px width even when short, centred at (100 - 58) / 2 = 21.
    EXPECT_EQ (knob.getValueArea(), juce::Rectangle<int> (21, 14, 58, 19)) << "a short value row overhangs equally";
    EXPECT_EQ (knob.getKnobArea().getWidth(), 0.0f) << "no room is left for the face";
    knob.setSize (70, 100);
}

TEST_F (KnobFixture, ATwoPixelWiggleChangesNothingAndOpensNoGesture)
{
    // No move goes past 2 px from the press, so the 3 px start threshold is never crossed.
    drag ({ { 1.0f, -1.0f }, { 0.0f, -2.0f } });
    EXPECT_NEAR (knob.getValue(), 0.5f, tolerance);
    EXPECT_FALSE (product.undoManager.canUndo()) << "no gesture was recorded";
    EXPECT_EQ (changes, 0);
}

TEST_F (KnobFixture, DragSensitivity)
{
    struct Row
    {
        const char* name;
        float start;
        juce::Point<float> movement;
        juce::ModifierKeys mods;
        float expected;
    };
    // 220 px spans the whole range, Shift divides by ten (0.5 + 0.1 = 0.6), and sideways moves
    // count a quarter (88 / 220 * 0.25 = 0.1). Past the end, 0.9 + 1.0 clamps to 1.0.
    const Row rows[] { { "220 px up from the minimum reaches the maximum", 0.0f, { 0.0f, -220.0f }, left, 1.0f },
                       { "220 px up with Shift moves a tenth", 0.5f, { 0.0f, -220.0f }, leftShift, 0.6f },
                       { "110 px down moves half the range down", 1.0f, { 0.0f, 110.0f }, left, 0.5f },
                       { "88 px to the right counts a quarter", 0.5f, { 88.0f, 0.0f }, left, 0.6f },
                       { "past the end clamps", 0.9f, { 0.0f, -220.0f }, left, 1.0f } };
    for (const auto& row : rows)
    {
        setFromHost (row.start);
        // The drag's first 3 px only start it.
        drag ({ { 0.0f, -3.0f }, juce::Point<float> (0.0f, -3.0f) + row.movement }, row.mods);
        EXPECT_NEAR (knob.getValue(), row.expected, tolerance) << row.name;
    }
}

TEST_F (KnobFixture, ShiftInMidDragCausesNoJump)
{
    const juce::Point<float> start (35.0f, 50.0f);
    knob.mouseDown (mouseAt (start, start, left));
    knob.mouseDrag (mouseAt (start + juce::Point<float> (0.0f, -3.0f), start, left));
    knob.mouseDrag (mouseAt (start + juce::Point<float> (0.0f, -47.0f), start, left));
    EXPECT_TRUE (knob.isDragging());
    // (47 - 3) / 220 = 0.2 above 0.5.
    EXPECT_NEAR (knob.getValue(), 0.7f, tolerance) << "44 px up";
    knob.mouseDrag (mouseAt (start + juce::Point<float> (0.0f, -47.0f), start, leftShift));
    // Changing the modifier mid-drag measures further movement from where the mouse is, so the
    // value does not jump.
    EXPECT_NEAR (knob.getValue(), 0.7f, tolerance) << "pressing Shift keeps the value";
    knob.mouseDrag (mouseAt (start + juce::Point<float> (0.0f, -69.0f), start, leftShift));
    // With Shift, 22 px counts as 22 / 2200 = 0.01.
    EXPECT_NEAR (knob.getValue(), 0.71f, tolerance) << "22 px fine is a hundredth";
    knob.mouseDrag (mouseAt (start + juce::Point<float> (0.0f, -69.0f), start, left));
    EXPECT_NEAR (knob.getValue(), 0.71f, tolerance) << "releasing Shift keeps the value";
    knob.mouseDrag (mouseAt (start + juce::Point<float> (0.0f, -91.0f), start, left));
    // Without Shift, 22 / 220 = 0.1, from 0.71 to 0.81.
    EXPECT_NEAR (knob.getValue(), 0.81f, tolerance) << "22 px coarse is a tenth";
    EXPECT_NEAR (knob.getDrawnValue(), 0.81f, tolerance) << "the face follows the mouse without lag";
    knob.mouseUp (mouseAt (start + juce::Point<float> (0.0f, -91.0f), start, left));
    EXPECT_FALSE (knob.isDragging());
}

TEST_F (KnobFixture, EachDragIsOneUndoStep)
{
    // The first drag counts from -10 to -60, that is 50 px up; the second counts from 10 to 40,
    // that is 30 px down.
    drag ({ { 0.0f, -10.0f }, { 0.0f, -30.0f }, { 0.0f, -60.0f } });
    drag ({ { 0.0f, 10.0f }, { 0.0f, 40.0f } });
    // Each drag counts from where its first 3 px were passed.
    const auto afterFirst = 0.5f + 50.0f / 220.0f;
    // 0.5 + 50 / 220 - 30 / 220, about 0.591.
    EXPECT_NEAR (knob.getValue(), afterFirst - 30.0f / 220.0f, tolerance);
    // Five mouseDrag calls, three and then two, each report a change, even the ones that only
    // cross the threshold.
    EXPECT_EQ (changes, 5) << "every drag step reports a change";

    product.undoManager.undo();
    EXPECT_NEAR (knob.getValue(), afterFirst, tolerance) << "the second drag is undone alone";
    product.undoManager.undo();
    EXPECT_NEAR (knob.getValue(), 0.5f, tolerance) << "the first drag returns to its start";
    EXPECT_FALSE (product.undoManager.canUndo());
}

TEST_F (KnobFixture, AWheelOrKeyInMidDragJoinsTheDragsGesture)
{
    GestureCounter gestures;
    parameter().addListener (&gestures);
    const juce::Point<float> start (35.0f, 50.0f);
    knob.mouseDown (mouseAt (start, start, left));
    knob.mouseDrag (mouseAt (start + juce::Point<float> (0.0f, -10.0f), start, left));
    // The wheel and the key arrive while the button is still down.
    wheel (Knob::wheelNotchDelta());
    press (juce::KeyPress::upKey);
    const auto moved = knob.getValue();
    EXPECT_EQ (gestures.begun, 1) << "the host sees the parameter taken once";
    EXPECT_EQ (gestures.ended, 0) << "and still held while the button is down";
    knob.mouseDrag (mouseAt (start + juce::Point<float> (0.0f, -10.0f), start, left));
    EXPECT_NEAR (knob.getValue(), moved, tolerance) << "the drag goes on from where the wheel and the key left it";
    knob.mouseUp (mouseAt (start + juce::Point<float> (0.0f, -10.0f), start, left));
    parameter().removeListener (&gestures);
    EXPECT_EQ (gestures.ended, 1);
    // The drag itself moved (10 - 3) / 220, so anything above that came from the wheel and the
    // key.
    EXPECT_GT (moved, 0.5f + 7.0f / 220.0f) << "the wheel and the key still moved the value";

    product.undoManager.undo();
    // The wheel and the key joined the drag's transaction, so a single undo returns to 0.5.
    EXPECT_NEAR (knob.getValue(), 0.5f, tolerance) << "one undo takes back the drag with all it held";
}

TEST_F (KnobFixture, TheSecondPressOfADoubleClickNeverDrags)
{
    const juce::Point<float> start (35.0f, 50.0f);
    // The press carries a click count of 2, so the drag that follows must not move the value.
    knob.mouseDown (mouseAt (start, start, left, 2));
    knob.mouseDrag (mouseAt (start + juce::Point<float> (0.0f, -40.0f), start, left, 2));
    EXPECT_FALSE (knob.isDragging());
    EXPECT_NEAR (knob.getValue(), 0.5f, tolerance);
    knob.mouseDoubleClick (mouseAt (start, start, left, 2));
    EXPECT_NE (knob.getTextEntry(), nullptr) << "a double-click opens the text entry";
    knob.mouseUp (mouseAt (start, start, left, 2));
}

TEST_F (KnobFixture, CtrlOrAltClickResetsToTheDefault)
{
    for (const auto modifier : { juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier })
    {
        setFromHost (0.9f);
        const juce::Point<float> at (35.0f, 50.0f);
        // The modifier on the press alone resets the value: 0 on -10..10 is 0.5.
        knob.mouseDown (mouseAt (at, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | modifier)));
        EXPECT_NEAR (knob.getValue(), 0.5f, tolerance) << "modifier " << modifier;
    }
    // The provider gives a real value: -5 on -10..10 is (−5 + 10) / 20 = 0.25.
    knob.defaultValueProvider = [] { return -5.0f; };
    knob.resetToDefault();
    EXPECT_NEAR (knob.getValue(), 0.25f, tolerance) << "the provider's real default";
}

TEST_F (KnobFixture, KeysStepAndJump)
{
    struct Row
    {
        const char* name;
        int key;
        juce::ModifierKeys mods;
        float start, expected;
    };
    // Arrow keys step 0.02, or 0.005 with Shift, and page keys step 0.1; 0.05 - 0.1 clamps to 0.
    const Row rows[] { { "Up adds 0.02", juce::KeyPress::upKey, {}, 0.5f, 0.52f },
                       { "Right adds 0.02", juce::KeyPress::rightKey, {}, 0.5f, 0.52f },
                       { "Down with Shift takes 0.005", juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0.5f, 0.495f },
                       { "Left takes 0.02", juce::KeyPress::leftKey, {}, 0.5f, 0.48f },
                       { "Page Up adds 0.1", juce::KeyPress::pageUpKey, {}, 0.5f, 0.6f },
                       { "Page Down takes 0.1", juce::KeyPress::pageDownKey, {}, 0.05f, 0.0f },
                       { "Home sets the minimum", juce::KeyPress::homeKey, {}, 0.5f, 0.0f },
                       { "End sets the maximum", juce::KeyPress::endKey, {}, 0.5f, 1.0f },
                       { "Backspace resets", juce::KeyPress::backspaceKey, {}, 0.9f, 0.5f },
                       { "Delete resets", juce::KeyPress::deleteKey, {}, 0.1f, 0.5f } };
    for (const auto& row : rows)
    {
        setFromHost (row.start);
        EXPECT_TRUE (press (row.key, row.mods)) << row.name << " is consumed";
        EXPECT_NEAR (knob.getValue(), row.expected, tolerance) << row.name;
    }
    // Every one of the ten rows reports exactly one change.
    EXPECT_EQ (changes, 10);
    EXPECT_FALSE (press ('a')) << "other keys pass on";
    EXPECT_TRUE (press (juce::KeyPress::returnKey));
    EXPECT_NE (knob.getTextEntry(), nullptr) << "Return opens the text entry";
}

TEST_F (KnobFixture, ASetValueThatChangesNothingStillReportsAndEachKeyIsOneStep)
{
    // Home at the minimum still calls onChange, but since the value is unchanged no undo step is
    // recorded.
    setFromHost (0.0f);
    press (juce::KeyPress::homeKey);
    EXPECT_EQ (changes, 1);
    EXPECT_FALSE (product.undoManager.canUndo()) << "no change, nothing to undo";
    // End (0 to 1) and Page Down (1 to 0.9) are separate undo steps: the first undo returns to
    // 1.0, the second to 0.0.
    press (juce::KeyPress::endKey);
    press (juce::KeyPress::pageDownKey);
    product.undoManager.undo();
    EXPECT_NEAR (knob.getValue(), 1.0f, tolerance);
    product.undoManager.undo();
    EXPECT_NEAR (knob.getValue(), 0.0f, tolerance);
}

TEST_F (KnobFixture, WheelCarriesFractionsOfANotch)
{
    const auto notch = Knob::wheelNotchDelta();
    // A notch steps 0.04; half a notch is carried until the other half arrives.
    wheel (notch / 2.0f);
    EXPECT_NEAR (knob.getValue(), 0.5f, tolerance) << "half a notch waits";
    wheel (notch / 2.0f);
    EXPECT_NEAR (knob.getValue(), 0.54f, tolerance) << "the second half moves one step of 0.04";
    wheel (notch / 2.0f);
    wheel (-notch / 2.0f);
    // The half notch up is cancelled by the half notch down, so nothing moves.
    EXPECT_NEAR (knob.getValue(), 0.54f, tolerance) << "a half notch back drops the carried half";
    wheel (-notch * 2.0f);
    // From 0.54, two notches down give 0.54 - 0.08 = 0.46.
    EXPECT_NEAR (knob.getValue(), 0.46f, tolerance) << "two notches down";
    wheel (notch, juce::ModifierKeys::shiftModifier);
    // With Shift, a notch steps 0.04 / 8 = 0.005.
    EXPECT_NEAR (knob.getValue(), 0.465f, tolerance) << "Shift steps an eighth";
    product.undoManager.undo();
    EXPECT_NEAR (knob.getValue(), 0.46f, tolerance) << "each wheel event is one undo step";
}

TEST (KnobWheel, ADecibelKnobLandsOnTheHalfDecibelGrid)
{
    DecibelKnob k;
    const auto notch = Knob::wheelNotchDelta();
    juce::MouseWheelDetails details {};
    const juce::Point<float> at;
    const auto now = juce::Time::getCurrentTime();
    const auto wheelBy = [&] (float delta, juce::ModifierKeys mods) {
        details.deltaY = delta;
        // With no fixture, the event is built inline at the origin.
        k.knob.mouseWheelMove ({ juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0, 0, 0, 0, 0, &k.knob, &k.knob,
                                 now, at, now, 1, false },
                               details);
    };
    // The knob starts at 0.3 dB, off the half-decibel grid.
    k.parameter->setValueNotifyingHost (k.parameter->convertTo0to1 (0.3f));
    wheelBy (notch, {});
    // A notch up moves to the next grid point above, 0.5 dB.
    EXPECT_NEAR (k.parameter->get(), 0.5f, tolerance) << "0.3 dB up lands on 0.5 dB";
    wheelBy (notch, juce::ModifierKeys::shiftModifier);
    // With Shift the rule steps 0.1 dB, from 0.5 to 0.6.
    EXPECT_NEAR (k.parameter->get(), 0.6f, tolerance) << "Shift steps 0.1 dB";
    wheelBy (-3.0f * notch, {});
    // The grid points passed are 0.5, 0.0 and -0.5 dB, so the first notch down snaps only from 0.6
    // to 0.5.
    EXPECT_NEAR (k.parameter->get(), -0.5f, tolerance) << "three notches down from 0.6 dB";
    k.parameter->setValueNotifyingHost (1.0f);
    wheelBy (notch, {});
    // From the 5 dB maximum the next grid point is out of range, so the result is clamped back to
    // 5.
    EXPECT_NEAR (k.parameter->get(), 5.0f, tolerance) << "the rule's result is clamped to the range";
    k.knob.setWheelFunction ({});
    wheelBy (-notch, {});
    // With the rule cleared, 0.04 of the 10 dB range is 0.4 dB, taking 5 down to 4.6.
    EXPECT_NEAR (k.parameter->get(), 4.6f, tolerance) << "without a rule the wheel steps 0.04 of the range";
}

TEST_F (KnobFixture, TypedTextGoesThroughTheParameterText)
{
    struct Row
    {
        const char* text;
        bool accepted;
    };
    // The first three rows are accepted through the parameter's text conversion, giving 3 changes;
    // blank or non-numeric text is refused.
    const Row rows[] { { "5", true }, { "  -2.5  ", true }, { "INF", true }, { "abc", false }, { "   ", false } };
    for (const auto& row : rows)
        EXPECT_EQ (knob.commitTypedValue (row.text), row.accepted) << "\"" << row.text << "\"";
    EXPECT_EQ (changes, 3);
    EXPECT_TRUE (knob.commitTypedValue ("5"));
    // Typing "5" must give back the real value 5.
    EXPECT_NEAR (parameter().convertFrom0to1 (knob.getValue()), 5.0f, tolerance);

    knob.setEnabled (false);
    EXPECT_FALSE (knob.commitTypedValue ("1")) << "a disabled knob takes no text";
    knob.setEnabled (true);
}

TEST (KnobChoiceText, TypedTextNamesAChoiceByItsTextOrItsNumberAndAnyOtherKeepsTheValue)
{
    struct Row
    {
        const char* text;
        bool accepted;
        int index;
    };
    // A choice matches by its full text, ignoring surrounding spaces, inner spaces and case, or by
    // its leading number. "3" and mixed text match no choice and leave index 1.
    const Row rows[] { { "4 : 1", true, 2 },  { " 1.5 : 1 ", true, 0 }, { "4:1", true, 2 }, { "hard", true, 3 },
                       { "4", true, 2 },      { "1.5", true, 0 },       { "3", false, 1 },  { "abc", false, 1 },
                       { "junk 4", false, 1 } };
    for (const auto& row : rows)
    {
        // A new knob for each row, so every row starts on index 1.
        RatioKnob k;
        EXPECT_EQ (k.knob.commitTypedValue (row.text), row.accepted) << "\"" << row.text << "\"";
        EXPECT_EQ (k.parameter->getIndex(), row.index) << "\"" << row.text << "\"";
    }

    RatioKnob k;
    const auto handler = k.knob.createAccessibilityHandler();
    // The screen reader's text goes through the same matching as typed text.
    handler->getValueInterface()->setValueAsString ("abc");
    EXPECT_EQ (k.parameter->getIndex(), 1) << "a screen reader's text that names no choice keeps it too";
    handler->getValueInterface()->setValueAsString ("4");
    EXPECT_EQ (k.parameter->getIndex(), 2);
}

TEST_F (KnobFixture, TextEntryCommitsOnReturnAndClosesAfterwards)
{
    setFromHost (0.75f);
    knob.showTextEntry();
    auto* editor = knob.getTextEntry();
    ASSERT_NE (editor, nullptr);
    // The entry starts with the parameter's own text, fully selected, placed over the value row.
    EXPECT_EQ (editor->getText(), parameter().getText (0.75f, 32));
    EXPECT_EQ (editor->getHighlightedRegion().getLength(), editor->getText().length()) << "all of it selected";
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 81, 70, 20));
    EXPECT_EQ (editor->getTitle(), "Gain");

    editor->setText ("-4");
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Return's commit arrives only through a posted message, so the entry stays open until the
    // loop runs.
    EXPECT_NE (knob.getTextEntry(), nullptr) << "the editor reports Return through a message";
    settleMessages();
    // -4 on -10..10 is (−4 + 10) / 20 = 0.3.
    EXPECT_NEAR (knob.getValue(), 0.3f, tolerance) << "Return commits";
    EXPECT_EQ (knob.getTextEntry(), nullptr) << "and closes";

    knob.showTextEntry();
    knob.getTextEntry()->setText ("9");
    knob.getTextEntry()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    settleMessages();
    EXPECT_EQ (knob.getTextEntry(), nullptr) << "Escape closes";
    EXPECT_NEAR (knob.getValue(), 0.3f, tolerance) << "Escape commits nothing";
}

TEST_F (KnobFixture, APostedCloseForAnEarlierEntryLeavesTheNewOneOpen)
{
    // Escape posts a close for the first entry; the entry is then hidden and a new one shown
    // before the message runs, and that close must not reach the new one.
    knob.showTextEntry();
    knob.getTextEntry()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    knob.hideTextEntry();
    knob.showTextEntry();
    settleMessages();
    EXPECT_NE (knob.getTextEntry(), nullptr);
}

TEST (KnobLifetime, APostedCloseAfterTheKnobIsGoneDoesNothing)
{
    // The knob is deleted while its entry's close message is still waiting.
    DecibelKnob* k = new DecibelKnob();
    k->knob.showTextEntry();
    k->knob.getTextEntry()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    delete k;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    SUCCEED() << "no crash";
}

TEST (KnobLifetime, AKnobRemovedInMidDragClosesItsGesture)
{
    testing::TestProduct product;
    auto& parameter = *dynamic_cast<juce::RangedAudioParameter*> (product.getParameters()[0]);
    GestureCounter gestures;
    parameter.addListener (&gestures);
    {
        // The knob goes out of scope at the closing brace while it is still dragging.
        Knob knob (parameter, &product.undoManager, "Gain", Knob::Style::plain);
        knob.setBounds (0, 0, 70, 100);
        const juce::Point<float> start (35.0f, 50.0f);
        const auto now = juce::Time::getCurrentTime();
        const auto at = [&] (juce::Point<float> position) {
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, left, 0.0f, 0.0f, 0.0f, 0.0f,
                                     0.0f, &knob, &knob, now, start, now, 1, position != start);
        };
        knob.mouseDown (at (start));
        knob.mouseDrag (at (start + juce::Point<float> (0.0f, -3.0f)));
        // 22 px past the threshold, so the value has moved and the gesture is open.
        knob.mouseDrag (at (start + juce::Point<float> (0.0f, -25.0f)));
        ASSERT_TRUE (knob.isDragging());
    }
    parameter.removeListener (&gestures);
    // Destroying the knob must end the gesture the host saw begin.
    EXPECT_EQ (gestures.ended, gestures.begun) << "the drag's gesture is closed when the knob goes";

    product.undoManager.clearUndoHistory();
    parameter.setValueNotifyingHost (0.9f);
    // Once the knob is gone, a host change must not open an undo transaction as if it were part of
    // the drag.
    EXPECT_FALSE (product.undoManager.canUndo()) << "a later host change is not taken for part of the drag";
}

TEST_F (KnobFixture, DisablingInMidDragClosesTheGestureAndTheEntry)
{
    const juce::Point<float> start (35.0f, 50.0f);
    knob.mouseDown (mouseAt (start, start, left));
    knob.mouseDrag (mouseAt (start + juce::Point<float> (0.0f, -3.0f), start, left));
    // 22 px up gives 0.6.
    knob.mouseDrag (mouseAt (start + juce::Point<float> (0.0f, -25.0f), start, left));
    knob.showTextEntry();
    ASSERT_TRUE (knob.isDragging());
    // Disabling ends the drag and closes the text entry together.
    knob.setEnabled (false);
    EXPECT_FALSE (knob.isDragging());
    EXPECT_EQ (knob.getTextEntry(), nullptr);
    knob.mouseDrag (mouseAt (start + juce::Point<float> (0.0f, -80.0f), start, left));
    // The value stays at 0.6 from before the knob was disabled.
    EXPECT_NEAR (knob.getValue(), 0.6f, tolerance) << "a disabled knob ignores the rest of the drag";
    product.undoManager.undo();
    EXPECT_NEAR (knob.getValue(), 0.5f, tolerance) << "the drag's gesture was closed and recorded";

    // Neither the wheel nor the keys change a disabled knob.
    wheel (Knob::wheelNotchDelta());
    EXPECT_FALSE (press (juce::KeyPress::upKey)) << "keys pass on while disabled";
    EXPECT_NEAR (knob.getValue(), 0.5f, tolerance);
}

TEST_F (KnobFixture, MenuItems)
{
    // Records each item's id, text, header flag and enabled flag.
    const auto items = [this] {
        std::vector<std::tuple<int, juce::String, bool, bool>> found;
        const auto menu = knob.buildMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            found.emplace_back (item.itemID, item.text, item.isSectionHeader, item.isEnabled);
        }
        return found;
    };
    using Item = std::tuple<int, juce::String, bool, bool>;
    const auto menu = items();
    ASSERT_EQ (menu.size(), 6u);
    EXPECT_EQ (menu[0], (Item { 0, "P1", true, true })) << "header names the parameter";
    EXPECT_EQ (menu[1], (Item { 1, "Reset to default", false, true }));
    EXPECT_EQ (menu[2], (Item { 2, "Enter value...", false, true }));
    // An item with empty text marks the separator.
    EXPECT_EQ (std::get<1> (menu[3]), "") << "separator";
    EXPECT_EQ (menu[4], (Item { 3, "Copy value", false, true }));
    EXPECT_EQ (std::get<1> (menu[5]), "Paste value");

    knob.defaultValueProvider = [] { return 2.0f; };
    // With a default provider, the reset item reads "Reset".
    EXPECT_EQ (std::get<1> (items()[1]), "Reset") << "with a default provider";
    knob.performMenuItem (1);
    // The provider's real 2.0 on -10..10 is (2 + 10) / 20 = 0.6.
    EXPECT_NEAR (knob.getValue(), 0.6f, tolerance) << "Reset goes to the provider's value";
    knob.performMenuItem (2);
    EXPECT_NE (knob.getTextEntry(), nullptr) << "Enter value opens the entry";
}

TEST (KnobClipboard, PasteWantsAShortTextWithADigit)
{
    struct Row
    {
        const char* text;
        bool number;
    };
    // The bytes as another program's clipboard hands them over, UTF-8 or not.
    const Row rows[] { { "-3.5 dB", true }, { "  12  ", true }, { "inf", false }, { "", false },
                       { "1234567890123456789012345", false }, { "x9", true }, { "5\xff", false }, { "\xe9", false } };
    // Each row's bytes pass through fromUTF8 first; "inf" has no digit and the 25-character string
    // is too long.
    for (const auto& row : rows)
        EXPECT_EQ (Knob::looksLikeNumber (juce::String::fromUTF8 (row.text)), row.number) << "\"" << row.text << "\"";
}

TEST_F (KnobFixture, ValueTextAndAccessibility)
{
    // Without an override, the text is the parameter's own text for the value, limited to 32
    // characters.
    EXPECT_EQ (knob.valueText(), parameter().getText (0.5f, 32));
    knob.valueTextProvider = [] { return juce::String(); };
    // An empty override falls back to the parameter's text.
    EXPECT_EQ (knob.valueText(), parameter().getText (0.5f, 32)) << "an empty override is ignored";
    knob.valueTextProvider = [] { return juce::String ("Auto"); };
    EXPECT_EQ (knob.valueText(), "Auto");

    const auto handler = knob.createAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::slider);
    auto* valueInterface = handler->getValueInterface();
    ASSERT_NE (valueInterface, nullptr);
    EXPECT_FALSE (valueInterface->isReadOnly());
    EXPECT_EQ (valueInterface->getCurrentValueAsString(), "Auto");
    // The value interface works in normalised units with a 0.01 step.
    EXPECT_EQ (valueInterface->getRange().getInterval(), 0.01);
    valueInterface->setValue (0.25);
    EXPECT_NEAR ((float) valueInterface->getCurrentValue(), 0.25f, tolerance);
    valueInterface->setValueAsString ("8");
    // "8" on -10..10 is (8 + 10) / 20 = 0.9.
    EXPECT_NEAR (knob.getValue(), 0.9f, tolerance);
    // One change each from setValue and from setValueAsString.
    EXPECT_EQ (changes, 2);
    EXPECT_TRUE (handler->getActions().contains (juce::AccessibilityActionType::showMenu));
}

TEST_F (KnobFixture, NotANumberLeavesTheValueAlone)
{
    constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
    setFromHost (0.75f);
    const auto handler = knob.createAccessibilityHandler();
    // A NaN from the screen reader leaves the parameter at 0.75.
    handler->getValueInterface()->setValue ((double) notANumber);
    EXPECT_NEAR (parameter().getValue(), 0.75f, tolerance) << "a screen reader's NaN";

    // A snap rule that returns NaN must also leave the value alone.
    knob.snapFunction = [] (float, float) { return notANumber; };
    press (juce::KeyPress::upKey);
    EXPECT_NEAR (parameter().getValue(), 0.75f, tolerance) << "a snap rule's NaN";
    // The NaN from the screen reader and the NaN from the snap rule still call onChange once each.
    EXPECT_EQ (changes, 2) << "each attempt still reports";
}

TEST_F (KnobFixture, TheDrawnValueGlidesAfterAHostChange)
{
    // A host change moves the value at once, but the drawn value stays put until frames advance
    // it.
    setFromHost (1.0f);
    EXPECT_NEAR (knob.getDrawnValue(), 0.5f, tolerance) << "no jump";
    knob.animateKnob (10.0);
    // One 1/60 s frame with a 45 ms time constant covers 1 - e^(-0.370), about 0.31 of the gap, so
    // the drawn value is about 0.655.
    EXPECT_NEAR (knob.getDrawnValue(), 0.5f + 0.5f * (1.0f - std::exp (-1000.0f / 60.0f / 45.0f)), 1.0e-3f)
        << "the first frame steps 1/60 s with 45 ms";
    for (int frame = 1; frame <= 30; ++frame)
        knob.animateKnob (10.0 + frame / 60.0);
    // After 30 more frames (half a second) the drawn value sits exactly on 1.0, not just near it.
    EXPECT_EQ (knob.getDrawnValue(), 1.0f) << "lands on the value";

    const juce::Point<float> at (35.0f, 50.0f);
    knob.mouseEnter (mouseAt (at, at, {}));
    // One frame after entering, the hover amount is between 0 and 1.
    knob.animateKnob (11.0);
    EXPECT_GT (knob.getHoverAmount(), 0.0f);
    EXPECT_LT (knob.getHoverAmount(), 1.0f) << "hover eases in";
}

TEST_F (KnobFixture, CursorGoesHomeToTheFaceCentre)
{
    knob.setTopLeftPosition (10, 20);
    // Top-left (10, 20) plus the face centre (4.5 + 30.5, 16 + 30.5) = (35, 46.5) gives (45,
    // 66.5).
    EXPECT_EQ (knob.getCursorHomePosition(), juce::Point<float> (45.0f, 66.5f));
}

TEST (KnobRender, FaceCaptionAndValueAtBothScales)
{
    DecibelKnob k;
    k.knob.setBounds (0, 0, 70, 100);
    k.parameter->setValueNotifyingHost (0.8f);
    // Two frames half a second apart move the drawn value toward 0.8 before rendering.
    k.knob.animateKnob (1.0);
    k.knob.animateKnob (1.5);
    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto enabled = k.knob.createComponentSnapshot (k.knob.getLocalBounds(), true, scale);
        test::writePng (enabled, "knob-component-scale" + juce::String ((int) scale));
        EXPECT_EQ (enabled.getWidth(), juce::roundToInt (70 * scale));
        // (35, 45.5), scaled, lies inside the face area.
        const auto centre = enabled.getPixelAt (juce::roundToInt (35 * scale), juce::roundToInt (45.5f * scale));
        EXPECT_GT (centre.getAlpha(), 200) << "the face is drawn at scale " << scale;

        k.knob.setEnabled (false);
        const auto disabled = k.knob.createComponentSnapshot (k.knob.getLocalBounds(), true, scale);
        test::writePng (disabled, "knob-component-disabled-scale" + juce::String ((int) scale));
        k.knob.setEnabled (true);
        // The disabled face at the same point must be less opaque than the enabled one.
        EXPECT_LT (disabled.getPixelAt (juce::roundToInt (35 * scale), juce::roundToInt (45.5f * scale)).getAlpha(),
                   centre.getAlpha())
            << "a disabled face is faded at scale " << scale;
    }
}
}

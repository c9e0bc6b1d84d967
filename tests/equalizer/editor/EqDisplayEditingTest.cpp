/*
 * Drives the equalizer display with synthetic mouse and wheel events through DisplayRig and checks
 * the resulting band parameters, undo steps, host gestures, selection, solo listening, help text
 * and cursor. Double-clicks add, bypass or remove bands. Drags move a node's frequency and gain,
 * or Q for a notch, with Ctrl locking an axis and Shift slowing the motion. The wheel steps Q, or
 * the filter type when Alt is held. Each edit is expected to be one named undo step, and
 * GestureCounter listeners check that every host gesture begun is also ended.
 */
#include "DisplayRig.h"
#include "framework/interface/HelpText.h"
#include "framework/interface/Knob.h"

#include <gtest/gtest.h>

namespace quirn::test
{
namespace
{
using quirn::test::operator<<;

const juce::ModifierKeys none;
const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);
// One notch of this platform's mouse wheel.
const float notch = kalvo::Knob::wheelNotchDelta();

// Pointer frequency and dB of one double-click, and the band it should create: type index, gain, Q
// and slope index.
struct AddRow
{
    const char* name;
    float frequency;
    float pointerDb;
    float gainScalePercent;
    int expectedType;
    float expectedGain, expectedQ;
    int expectedSlope;
};

class DoubleClickAdd : public ::testing::TestWithParam<AddRow>
{
};

TEST_P (DoubleClickAdd, AddsTheBandThePointerAsksForAsOneUndoStep)
{
    const auto& row = GetParam();
    DisplayRig rig;
    rig.setGainScale (row.gainScalePercent);
    int reported = -2;
    // Starts at -2 so that a report of -1 or of no band at all can be told apart from a selection
    // of band 0.
    rig.display->onBandSelected = [&] (int band) { reported = band; };

    rig.doubleClick ({ DisplayRig::xOf (row.frequency), rig.yOf (row.pointerDb) });

    auto& band = rig.band (0);
    ASSERT_TRUE (band.on->get()) << row.name;
    EXPECT_EQ (band.type->getIndex(), row.expectedType) << row.name;
    EXPECT_NEAR (band.freq->get(), row.frequency, row.frequency * 1.0e-3f) << row.name;
    EXPECT_NEAR (band.gain->get(), row.expectedGain, 0.05f) << row.name;
    EXPECT_NEAR (band.q->get(), row.expectedQ, 1.0e-3f) << row.name;
    EXPECT_EQ (band.slope->getIndex(), row.expectedSlope) << row.name;
    EXPECT_EQ (reported, 0) << row.name << ": the new band is selected";
    EXPECT_EQ (rig.lastUndoStep(), "Add band");
    // Undo must take back the whole add, so switching the band on and setting its values form one
    // transaction.
    rig.processor.undo();
    EXPECT_FALSE (band.on->get()) << row.name << ": one undo removes it again";
}

INSTANTIATE_TEST_SUITE_P (
    Pointer, DoubleClickAdd,
    ::testing::Values (AddRow { "low cut below 45 Hz", 30.0f, 6.0f, 100.0f, FilterType::lowCut, 0.0f, 0.7071f, 3 },
                       AddRow { "high cut above 14 kHz", 16000.0f, -6.0f, 100.0f, FilterType::highCut, 0.0f, 0.7071f, 3 },
                       AddRow { "bell at the pointer's dB", 1000.0f, -5.0f, 100.0f, FilterType::bell, -5.0f, 1.0f, 1 },
                       AddRow { "bell divided by the gain scale", 1000.0f, 6.0f, 50.0f, FilterType::bell, 12.0f, 1.0f, 1 },
                       AddRow { "bell under 0.3 dB gets none", 1000.0f, 0.2f, 100.0f, FilterType::bell, 0.0f, 1.0f, 1 }),
    rowName<AddRow>);

TEST (AddBand, ReusesTheLowestFreeSlotAndKeepsItsThreshold)
{
    DisplayRig rig;
    // Band 0 is on, so band 1 is the lowest free slot; its threshold, set while it was off, must
    // survive being switched on.
    rig.setBand (0, { FilterType::bell, 100.0f });
    setRealValue (*rig.band (1).thr, -12.0f);
    rig.doubleClick ({ DisplayRig::xOf (5000.0f), rig.yOf (0.0f) });
    EXPECT_TRUE (rig.band (1).on->get());
    EXPECT_FLOAT_EQ (rig.band (1).thr->get(), -12.0f);
    EXPECT_EQ (rig.display->getSelectedBand(), 1);
}

TEST (AddBand, WithEveryBandOnAddsNothing)
{
    DisplayRig rig;
    for (int b = 0; b < numBands; ++b)
        rig.setBand (b, { FilterType::bell, 40.0f * (float) (b + 1) });
    // History is cleared after the bands are switched on, so any undo step left afterwards would
    // have come from the double-click.
    rig.processor.undoManager.clearUndoHistory();
    rig.doubleClick ({ DisplayRig::xOf (10000.0f), rig.yOf (5.0f) });
    EXPECT_FALSE (rig.processor.undoManager.canUndo()) << "no transaction was opened";
    EXPECT_EQ (rig.display->getSelectedBand(), -1);
}


// Moves are offsets from the node, each with the modifiers held during that drag event; pressMods
// are the modifiers held at the press.
struct DragRow
{
    const char* name;
    BandSetup band;
    std::vector<std::pair<juce::Point<float>, juce::ModifierKeys>> moves;
    float expectedDx;   // pixels of frequency travel from the node
    float expectedGain, expectedQ;
    juce::ModifierKeys pressMods = {};
};

class NodeDrag : public ::testing::TestWithParam<DragRow>
{
};

TEST_P (NodeDrag, MovesTheBandAsOneUndoStep)
{
    const auto& row = GetParam();
    DisplayRig rig;
    rig.setBand (0, row.band);
    rig.processor.undoManager.clearUndoHistory();
    const auto node = rig.display->getNodePosition (0);

    // The left-button flag is added to every event so the display treats the moves as a drag.
    rig.display->mouseDown (rig.at (node, row.pressMods.withFlags (juce::ModifierKeys::leftButtonModifier)));
    auto last = node;
    for (const auto& [offset, mods] : row.moves)
        rig.display->mouseDrag (rig.at (last = node + offset, mods.withFlags (juce::ModifierKeys::leftButtonModifier)));
    // The release comes at the last point reached; each move is relative to the node, not to the
    // move before.
    rig.display->mouseUp (rig.at (last));

    auto& band = rig.band (0);
    // The expected frequency is the one at the pixel the node should reach, so the check does not
    // depend on how frequencies map to x; the tolerance is 0.2 %.
    const auto expectedFrequency = DisplayRig::frequencyAt (node.x + row.expectedDx);
    EXPECT_NEAR (band.freq->get(), expectedFrequency, expectedFrequency * 2.0e-3f) << row.name;
    EXPECT_NEAR (band.gain->get(), row.expectedGain, 0.02f) << row.name;
    EXPECT_NEAR (band.q->get(), row.expectedQ, 0.01f) << row.name;

    rig.processor.undo();
    EXPECT_NEAR (band.freq->get(), row.band.frequency, 0.5f) << row.name << ": one undo step restores the frequency";
    EXPECT_NEAR (band.gain->get(), row.band.gain, 0.01f) << row.name << ": and the gain";
    // Nothing left to undo after one undo shows that press, moves and release made a single
    // transaction.
    EXPECT_FALSE (rig.processor.undoManager.canUndo()) << row.name << ": the drag was a single step";
}

// dB per pixel at the default range of 12; once the range is 24 the tests use 48 / 376.
const float dbPerPixel = 24.0f / 376.0f;

INSTANTIATE_TEST_SUITE_P (
    Moves, NodeDrag,
    ::testing::Values (
        DragRow { "bell sideways and up", { FilterType::bell, 1000.0f, 0.0f }, { { { 25.0f, -20.0f }, none }, { { 50.0f, -47.0f }, none } },
                  50.0f, 47.0f * dbPerPixel, 1.0f },
        DragRow { "tilt shelf moves twice the gain", { FilterType::tiltShelf, 1000.0f, 0.0f }, { { { 0.0f, -47.0f }, none } }, 0.0f,
                  2.0f * 47.0f * dbPerPixel, 1.0f },
        DragRow { "notch up 60 px doubles Q", { FilterType::notch, 1000.0f, 0.0f, 2.0f }, { { { 0.0f, -60.0f }, none } }, 0.0f, 0.0f, 4.0f },
        DragRow { "6 dB/oct cut ignores vertical travel", { FilterType::lowCut, 100.0f, 0.0f, 0.7071f, 0 }, { { { 0.0f, -60.0f }, none } },
                  0.0f, 0.0f, 0.7071f },
        DragRow { "ctrl locks to the first axis past 6 px", { FilterType::bell, 1000.0f, 0.0f },
                  { { { 10.0f, 3.0f }, ctrl }, { { 30.0f, 40.0f }, ctrl } }, 30.0f, 0.0f, 1.0f },
        DragRow { "ctrl below 6 px moves both", { FilterType::bell, 1000.0f, 0.0f }, { { { 4.0f, 3.0f }, ctrl } }, 4.0f,
                  -3.0f * dbPerPixel, 1.0f },
        DragRow { "shift moves at 0.15", { FilterType::bell, 1000.0f, 0.0f }, { { { 100.0f, -40.0f }, shift } }, 15.0f,
                  6.0f * dbPerPixel, 1.0f, shift },
        DragRow { "shift mid-drag continues without a jump", { FilterType::bell, 1000.0f, 0.0f },
                  { { { 20.0f, 0.0f }, none }, { { 120.0f, 0.0f }, shift }, { { 220.0f, 0.0f }, shift } }, 35.0f, 0.0f, 1.0f },
        DragRow { "under half a pixel changes nothing", { FilterType::bell, 1000.0f, 2.0f }, { { { 0.3f, 0.2f }, none } }, 0.0f, 2.0f, 1.0f }),
    rowName<DragRow>);

TEST (NodeDrag, APressWhileADragIsHeldLeavesNoGestureOpenAndLaterDragsAreStepsOfTheirOwn)
{
    DisplayRig rig;
    rig.setBand (0, { FilterType::bell, 200.0f, 0.0f });
    rig.setBand (1, { FilterType::bell, 5000.0f, 0.0f });
    kalvo::test::GestureCounter first, second;
    rig.band (0).freq->addListener (&first);
    rig.band (1).freq->addListener (&second);
    rig.processor.undoManager.clearUndoHistory();
    const auto node0 = rig.display->getNodePosition (0), node1 = rig.display->getNodePosition (1);
    const juce::Point<float> step (10.0f, 0.0f);

    // The release of the first press never came.
    rig.display->mouseDown (rig.at (node0));
    rig.display->mouseDrag (rig.at (node0 + step));
    rig.display->mouseDown (rig.at (node1));
    rig.display->mouseDrag (rig.at (node1 + step));
    rig.display->mouseUp (rig.at (node1 + step));
    rig.display->mouseUp (rig.at (node0 + step));
    // Every gesture begun on either band's frequency must also be ended, although one press never
    // got a release of its own.
    EXPECT_EQ (first.begun, first.ended);
    EXPECT_EQ (second.begun, second.ended);
    rig.band (0).freq->removeListener (&first);
    rig.band (1).freq->removeListener (&second);

    rig.processor.undoManager.clearUndoHistory();
    const auto startGain = rig.band (1).gain->get();
    const auto node = rig.display->getNodePosition (1);
    rig.drag (node, { { { 0.0f, -20.0f }, none } });
    const auto afterFirst = rig.band (1).gain->get();
    // The second drag starts where the first ended and goes 20 px further up, so one undo must
    // return only to afterFirst.
    rig.drag (node + juce::Point<float> (0.0f, -20.0f), { { { 0.0f, -20.0f }, none } });
    rig.processor.undo();
    EXPECT_FLOAT_EQ (rig.band (1).gain->get(), afterFirst) << "one undo takes back the second drag only";
    rig.processor.undo();
    EXPECT_FLOAT_EQ (rig.band (1).gain->get(), startGain);
}

TEST (NodeDragAboveTheCap, AnUpwardDragKeepsAFrequencyAboveTheNyquistCap)
{
    DisplayRig rig;
    rig.setBand (0, { FilterType::highShelf, 28000.0f, 0.0f });
    const auto node = rig.display->getNodePosition (0);
    // 28 kHz is above 0.499 × 48 kHz, about 23.95 kHz, so the node is drawn at that cap while the
    // parameter keeps 28 kHz.
    ASSERT_NEAR (node.x, DisplayRig::xOf (0.499f * 48000.0f), 0.01f) << "drawn at 0.499 fs (48 kHz unprepared)";

    rig.drag (node, { { { 0.0f, -47.0f }, none } });
    EXPECT_NEAR (rig.band (0).gain->get(), 47.0f * dbPerPixel, 0.02f);
    EXPECT_FLOAT_EQ (rig.band (0).freq->get(), 28000.0f) << "straight up moves no frequency";

    // Offsets are from the new node: (3, -10) locks Ctrl to the gain axis, and (2, -40) then adds
    // 40 px to the earlier 47, giving 87 px of gain.
    rig.drag (rig.display->getNodePosition (0), { { { 3.0f, -10.0f }, ctrl }, { { 2.0f, -40.0f }, ctrl } });
    EXPECT_NEAR (rig.band (0).gain->get(), 87.0f * dbPerPixel, 0.02f);
    EXPECT_FLOAT_EQ (rig.band (0).freq->get(), 28000.0f) << "nor does a drag Ctrl holds to the gain axis";
}

TEST (NodeDragRange, AWiderAutoRangeContinuesWithoutAJump)
{
    DisplayRig rig;
    rig.setBand (0, { FilterType::bell, 1000.0f, 0.0f });
    rig.tick();
    const auto node = rig.display->getNodePosition (0);
    rig.display->mouseDown (rig.at (node));
    // 170 px at 24 / 376 dB per px is about 10.85 dB, past 0.85 × 12 = 10.2, so the next tick
    // widens the range to 24.
    rig.display->mouseDrag (rig.at (node + juce::Point<float> (0.0f, -170.0f)));
    const auto gain = rig.band (0).gain->get();
    ASSERT_NEAR (gain, 170.0f * dbPerPixel, 0.02f);

    rig.tick();
    ASSERT_EQ (rig.display->getDisplayRange(), 24.0f) << "10.9 dB widened the range";
    // The same pointer position must keep the gain, so the drag re-anchors to the new scale rather
    // than reading the pointer against it.
    rig.display->mouseDrag (rig.at (node + juce::Point<float> (0.0f, -170.0f)));
    EXPECT_NEAR (rig.band (0).gain->get(), gain, 0.02f) << "the same pointer position keeps the gain";
    rig.display->mouseDrag (rig.at (node + juce::Point<float> (0.0f, -180.0f)));
    // 10 px more at 48 / 376 dB per px, the scale for a range of 24.
    EXPECT_NEAR (rig.band (0).gain->get(), gain + 10.0f * 48.0f / 376.0f, 0.02f) << "and moves on at the new scale";
    rig.display->mouseUp (rig.at (node + juce::Point<float> (0.0f, -180.0f)));
}

struct WheelRow
{
    const char* name;
    BandSetup band;
    std::vector<float> deltas;
    juce::ModifierKeys mods;
    float expectedQ;
};

class QWheel : public ::testing::TestWithParam<WheelRow>
{
};

TEST_P (QWheel, StepsQOnTheNodeUnderThePointer)
{
    const auto& row = GetParam();
    DisplayRig rig;
    rig.setBand (0, row.band);
    for (const auto delta : row.deltas)
        rig.wheel (rig.display->getNodePosition (0), delta, row.mods);
    EXPECT_NEAR (rig.band (0).q->get(), row.expectedQ, 1.0e-3f) << row.name;
}

INSTANTIATE_TEST_SUITE_P (
    Notches, QWheel,
    ::testing::Values (
        WheelRow { "one notch up at 1 kHz", { FilterType::bell, 1000.0f }, { notch }, none, std::pow (2.0f, 0.075f) },
        WheelRow { "one notch down", { FilterType::bell, 1000.0f }, { -notch }, none, std::pow (2.0f, -0.075f) },
        WheelRow { "shift is finer", { FilterType::bell, 1000.0f }, { notch }, shift, std::pow (2.0f, 0.02f) },
        WheelRow { "smaller steps at 100 Hz", { FilterType::bell, 100.0f }, { notch }, none,
                   std::pow (2.0f, 0.075f * std::pow (0.1f, 0.4f)) },
        WheelRow { "larger steps at high Q", { FilterType::bell, 1000.0f, 0.0f, 8.0f }, { notch }, none,
                   8.0f * std::pow (2.0f, 3.0f * 0.075f) },
        WheelRow { "every notch of a run steps once", { FilterType::bell, 1000.0f }, { notch, notch, notch }, none,
                   std::pow (2.0f, 3.0f * 0.075f) },
        WheelRow { "half notches carry their remainder", { FilterType::bell, 1000.0f }, { 0.5f * notch, 0.5f * notch }, none,
                   std::pow (2.0f, 0.075f) },
        WheelRow { "a 6 dB/oct shelf has no Q", { FilterType::lowShelf, 1000.0f, 3.0f, 1.0f, 0 }, { 0.5f }, none, 1.0f }),
    rowName<WheelRow>);

TEST (QWheel, AWheelInMidDragStepsQWithinTheDragsGesture)
{
    DisplayRig rig;
    rig.setBand (0, { FilterType::lowCut, 1000.0f, 0.0f, 0.7071f, 3 });
    kalvo::test::GestureCounter qGestures, typeGestures;
    rig.band (0).q->addListener (&qGestures);
    rig.band (0).type->addListener (&typeGestures);
    const auto node = rig.display->getNodePosition (0);
    // The drag begins a gesture on Q; the wheel that follows must work within it instead of
    // opening another.
    rig.display->mouseDown (rig.at (node));
    rig.display->mouseDrag (rig.at (node + juce::Point<float> (10.0f, 0.0f)));
    rig.wheel (node + juce::Point<float> (10.0f, 0.0f), 0.234375f);
    const auto wheeledQ = rig.band (0).q->get();
    EXPECT_GT (wheeledQ, 0.7071f) << "the wheel still steps the dragged band's Q";
    // An Alt wheel during a drag must not change the type; the last check confirms no type gesture
    // began.
    rig.wheel (node + juce::Point<float> (10.0f, 0.0f), 0.25f, alt);
    // One begun gesture on Q means the wheel stayed inside the drag's gesture.
    EXPECT_EQ (qGestures.begun, 1) << "the host sees Q taken once, by the drag";
    EXPECT_EQ (qGestures.ended, 0) << "and still held while the button is down";
    rig.display->mouseDrag (rig.at (node + juce::Point<float> (20.0f, 0.0f)));
    EXPECT_FLOAT_EQ (rig.band (0).q->get(), wheeledQ) << "the drag goes on from the wheeled Q";
    rig.display->mouseUp (rig.at (node + juce::Point<float> (20.0f, 0.0f)));
    rig.band (0).q->removeListener (&qGestures);
    rig.band (0).type->removeListener (&typeGestures);
    EXPECT_EQ (qGestures.ended, 1);
    EXPECT_EQ (typeGestures.begun, 0) << "no type change in mid-drag";
}

struct TypeWheelRow
{
    const char* name;
    int type;
    float delta;
    int expectedType;
    float expectedQ;
};

class TypeWheel : public ::testing::TestWithParam<TypeWheelRow>
{
};

TEST_P (TypeWheel, AltWheelStepsTheTypeAsOneNamedStep)
{
    const auto& row = GetParam();
    DisplayRig rig;
    rig.setBand (0, { row.type, 1000.0f });
    rig.wheel (rig.display->getNodePosition (0), row.delta, alt);
    EXPECT_EQ (rig.band (0).type->getIndex(), row.expectedType) << row.name;
    EXPECT_NEAR (rig.band (0).q->get(), row.expectedQ, 1.0e-4f) << row.name;
    EXPECT_EQ (rig.lastUndoStep(), "Change band type") << row.name;
    EXPECT_EQ (rig.display->getSelectedBand(), 0) << row.name;
}

INSTANTIATE_TEST_SUITE_P (
    Types, TypeWheel,
    ::testing::Values (TypeWheelRow { "high shelf up to low cut, Q made flat", FilterType::highShelf, 0.25f, FilterType::lowCut, 0.70710677f },
                       TypeWheelRow { "high shelf down to low shelf", FilterType::highShelf, -0.25f, FilterType::lowShelf, 1.0f },
                       TypeWheelRow { "tilt shelf up wraps to bell", FilterType::tiltShelf, 0.25f, FilterType::bell, 1.0f },
                       TypeWheelRow { "low cut to high cut keeps Q", FilterType::lowCut, 0.25f, FilterType::highCut, 1.0f },
                       TypeWheelRow { "one notch is a step", FilterType::bell, notch, FilterType::lowShelf, 1.0f }),
    rowName<TypeWheelRow>);

TEST (NodeCommands, AltClickRemovesAndDoubleClickBypasses)
{
    DisplayRig rig;
    rig.setBand (0, { FilterType::bell, 1000.0f, 4.0f });
    rig.display->selectBand (0);
    const auto node = rig.display->getNodePosition (0);

    // A double-click on a node toggles bypass; the undo step is named after the new state.
    rig.doubleClick (node);
    EXPECT_TRUE (rig.band (0).byp->get());
    EXPECT_EQ (rig.lastUndoStep(), "Bypass band");
    rig.doubleClick (node);
    EXPECT_FALSE (rig.band (0).byp->get());
    EXPECT_EQ (rig.lastUndoStep(), "Enable band");

    int reported = -2;
    rig.display->onBandSelected = [&] (int band) { reported = band; };
    // An Alt press removes the band by switching it off, clears the selection and leaves its other
    // settings.
    rig.display->mouseDown (rig.at (node, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier)));
    rig.display->mouseUp (rig.at (node));
    EXPECT_FALSE (rig.band (0).on->get());
    EXPECT_EQ (rig.lastUndoStep(), "Remove band");
    EXPECT_EQ (reported, -1) << "the removed band is no longer selected";
    EXPECT_FLOAT_EQ (rig.band (0).gain->get(), 4.0f) << "its settings stay";
}

TEST (NodeCommands, ADoubleClickThatRemovesABandAddsNoOtherInItsPlace)
{
    DisplayRig rig;
    rig.setBand (3, { FilterType::bell, 1000.0f, 4.0f });
    rig.display->selectBand (3);
    // Hovering the node brings up its label and with it the remove button; the pointer then rests
    // on the button.
    rig.display->mouseMove (rig.at (rig.display->getNodePosition (3), none));
    const auto removeButton = rig.display->getLabelLayout (3, true).removeButton.getCentre();
    rig.display->mouseMove (rig.at (removeButton, none));
    ASSERT_EQ (rig.display->hitTestLabel (removeButton), 3) << "the label of band 4 is up";

    // Both clicks of the double-click land on the remove button: the first removes band index 3,
    // and the second must not fall through to the free plot and add a band.
    rig.doubleClick (removeButton);
    EXPECT_FALSE (rig.band (3).on->get()) << "the remove button removed band 4";
    for (int b = 0; b < numBands; ++b)
        EXPECT_FALSE (rig.band (b).on->get()) << "band " << b + 1 << " was added by the double-click";
    EXPECT_EQ (rig.lastUndoStep(), "Remove band");

    rig.setBand (5, { FilterType::bell, 2000.0f, -3.0f });
    const auto node = rig.display->getNodePosition (5);
    rig.display->mouseMove (rig.at (node, none));
    // An Alt double-click on a node likewise removes the band without adding another in its place.
    rig.doubleClick (node, alt);
    for (int b = 0; b < numBands; ++b)
        EXPECT_FALSE (rig.band (b).on->get()) << "band " << b + 1 << " is on after an Alt-double-click on a node";
    EXPECT_EQ (rig.lastUndoStep(), "Remove band");
}

TEST (Selection, ReportsOnlyChanges)
{
    DisplayRig rig;
    std::vector<int> reported;
    rig.display->onBandSelected = [&] (int band) { reported.push_back (band); };
    rig.display->selectBand (3);
    // Selecting band 3 again is not a change, so only 3 and then -1 are reported.
    rig.display->selectBand (3);
    rig.display->selectBand (-1);
    EXPECT_EQ (reported, (std::vector<int> { 3, -1 }));
}

/** A rig whose band 0 shows its label, the pointer resting on its node. */
struct LabelRig : DisplayRig
{
    LabelRig()
    {
        setBand (0, { FilterType::bell, 1000.0f, -6.0f });
        setBand (1, { FilterType::bell, 5000.0f, -6.0f });
        display->mouseMove (at (display->getNodePosition (0), none));
    }

    // Centre of the listen button in band 0's widest label layout.
    juce::Point<float> listenButton() { return display->getLabelLayout (0, true).listenButton.getCentre(); }
};

TEST (Listening, AClickOnTheListenButtonStartsAndASecondStops)
{
    LabelRig rig;
    ASSERT_EQ (rig.display->hitTestLabel (rig.listenButton()), 2) << "the label of band 1 is up";
    // A drag with no moves is a plain click.
    rig.drag (rig.listenButton(), {});
    // processor.soloBand holds the band heard alone, or -1 when none is.
    EXPECT_EQ (rig.processor.soloBand.load(), 0) << "band 1 is heard alone";
    EXPECT_EQ (rig.display->getListenBand(), 0);
    EXPECT_EQ (rig.display->getSelectedBand(), 0);

    // The pointer returns to the node so the label is up before the second click.
    rig.display->mouseMove (rig.at (rig.display->getNodePosition (0), none));
    rig.drag (rig.listenButton(), {});
    EXPECT_EQ (rig.processor.soloBand.load(), -1) << "a second click stops listening";
}

TEST (Listening, APressThatBecomesADragStopsAtTheRelease)
{
    LabelRig rig;
    rig.drag (rig.listenButton(), { { { 3.0f, 0.0f }, none } });
    EXPECT_EQ (rig.processor.soloBand.load(), 0) << "3 px is still a click";
    rig.display->mouseMove (rig.at (rig.display->getNodePosition (0), none));

    const auto frequency = rig.band (0).freq->get();
    // A listen press that travels 20 px drags the band's frequency, and solo stays on through the
    // release.
    rig.display->mouseDown (rig.at (rig.listenButton()));
    rig.display->mouseDrag (rig.at (rig.listenButton() + juce::Point<float> (20.0f, 0.0f)));
    EXPECT_EQ (rig.processor.soloBand.load(), 0) << "heard while dragged";
    EXPECT_GT (rig.band (0).freq->get(), frequency) << "the listen press drags the band";
    rig.display->mouseUp (rig.at (rig.listenButton() + juce::Point<float> (20.0f, 0.0f)));
    EXPECT_EQ (rig.processor.soloBand.load(), 0) << "the band heard before the press stays heard";

    rig.setBand (0, { FilterType::bell, 1000.0f, -6.0f, 1.0f, 1, false });
    // Switching the band off through its parameter, then ticking, must end the solo.
    setRealValue (*rig.band (0).on, 0.0f);
    rig.tick();
    EXPECT_EQ (rig.processor.soloBand.load(), -1) << "a band found off stops listening";
}

TEST (Listening, EndsWhenTheDisplayCloses)
{
    LabelRig rig;
    rig.drag (rig.listenButton(), {});
    ASSERT_EQ (rig.processor.soloBand.load(), 0);
    // Destroying the display must reset soloBand to -1.
    rig.display.reset();
    EXPECT_EQ (rig.processor.soloBand.load(), -1);
}

TEST (Hover, HelpAndCursorFollowThePointer)
{
    LabelRig rig;
    EXPECT_EQ (kalvo::getHelp (*rig.display),
               "Band 1: drag (Ctrl = one axis), wheel = Q, double-click = bypass, right-click = menu");
    // Over a node the cursor is a dragging hand; over the listen button it is a pointing hand, and
    // over the free plot a crosshair.
    EXPECT_EQ (rig.display->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));
    rig.tick();
    kalvo::test::writePng (rig.render(), "eq_display_label");

    rig.display->mouseMove (rig.at (rig.listenButton(), none));
    EXPECT_EQ (kalvo::getHelp (*rig.display), "Listen: click to hear only this band's region, click again to stop. Drag moves it");
    EXPECT_EQ (rig.display->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // The point at 400, 60 lies on the free plot, away from both nodes and the label.
    rig.display->mouseMove (rig.at ({ 400.0f, 60.0f }, none));
    EXPECT_TRUE (kalvo::getHelp (*rig.display).startsWith ("Double-click: new band.")) << "free plot";
    EXPECT_EQ (rig.display->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::CrosshairCursor));

    rig.display->mouseMove (rig.at (rig.display->getRangeBadgeBounds().getCentre(), none));
    EXPECT_TRUE (kalvo::getHelp (*rig.display).startsWith ("Display range: click for")) << "range badge";
}
}
}

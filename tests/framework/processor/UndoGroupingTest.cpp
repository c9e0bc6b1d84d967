/*
 * Checks how parameter changes become steps on the product's undoManager: a gesture is one step,
 * gestures that overlap share a step, and a NamedCommand gathers everything inside its scope into
 * one step under its name. Changes outside a gesture, and gestures made off the message thread,
 * record nothing, and the history keeps at least thirty large steps. Every float parameter starts
 * at 0.0 in a -10 to 10 range, which is 0.5 normalised, so undoing back to the start reads 0.5.
 */
#include "framework/processor/NamedCommand.h"
#include "TestProduct.h"

#include <gtest/gtest.h>

namespace kalvo::testing
{
namespace
{
class UndoGrouping : public ::testing::Test
{
protected:
    // No bounds check; the tests only use indices 0 to 39.
    juce::AudioProcessorParameter& parameter (int index) { return *product.getParameters()[index]; }

    // Wraps the values in one gesture, sending each to the host as a drag would.
    void drag (int index, std::initializer_list<float> values)
    {
        parameter (index).beginChangeGesture();
        for (auto v : values)
            parameter (index).setValueNotifyingHost (v);
        parameter (index).endChangeGesture();
    }

    // GoogleTest builds a fresh fixture for each test, so every test starts with an empty undo
    // history.
    TestProduct product;
};
}

TEST_F (UndoGrouping, OneDragIsOneStep)
{
    // Trace: 0.5 goes to 0.8 in one step, then 0.8 goes to 0.9 in a second step.
    drag (0, { 0.6f, 0.7f, 0.8f });
    drag (0, { 0.9f });
    product.undoManager.undo();
    EXPECT_FLOAT_EQ (parameter (0).getValue(), 0.8f) << "the second drag is undone alone";
    product.undoManager.undo();
    EXPECT_FLOAT_EQ (parameter (0).getValue(), 0.5f) << "the first drag returns to the value before it";
    EXPECT_FALSE (product.undoManager.canUndo());
    product.undoManager.redo();
    EXPECT_FLOAT_EQ (parameter (0).getValue(), 0.8f);
}

TEST_F (UndoGrouping, OverlappingGesturesJoinButARepeatedGestureStartsANewStep)
{
    for (int i : { 0, 1, 2 })
        parameter (i).beginChangeGesture();
    for (int i : { 0, 1, 2 })
        parameter (i).setValueNotifyingHost (0.9f);
    // A second begin on a parameter whose gesture is open; the checks below expect it to split off
    // a new step.
    parameter (0).beginChangeGesture(); // its own gesture is still open
    parameter (0).setValueNotifyingHost (0.1f);
    // Parameter 0 is ended twice, once for each of its begins.
    for (int i : { 0, 1, 2, 0 })
        parameter (i).endChangeGesture();

    product.undoManager.undo();
    EXPECT_FLOAT_EQ (parameter (0).getValue(), 0.9f) << "the repeated gesture is its own step";
    EXPECT_FLOAT_EQ (parameter (1).getValue(), 0.9f);
    product.undoManager.undo();
    for (int i : { 0, 1, 2 })
        EXPECT_FLOAT_EQ (parameter (i).getValue(), 0.5f) << "frequency, gain and Q together are one step, parameter " << i;
}

TEST_F (UndoGrouping, NamedCommandIsOneStepUnderItsName)
{
    {
        // The braces end the command before any check runs, so its step is closed when the
        // description is read.
        const NamedCommand command (product.parameters, "Load preset");
        for (int i = 0; i < 40; ++i)
            drag (i, { 0.25f });
    }
    EXPECT_EQ (product.undoManager.getUndoDescription(), "Load preset");
    product.undoManager.undo();
    for (int i = 0; i < 40; ++i)
        ASSERT_FLOAT_EQ (parameter (i).getValue(), 0.5f) << "one undo restores parameter " << i;
    EXPECT_FALSE (product.undoManager.canUndo());

    // A plain drag after the command must not carry the command's name.
    drag (3, { 0.1f });
    EXPECT_EQ (product.undoManager.getUndoDescription(), "") << "the next gesture after a command starts its own step";
}

TEST_F (UndoGrouping, AGestureHeldThroughACommandGoesOnInAStepOfItsOwn)
{
    // This gesture stays open across the whole command below.
    parameter (0).beginChangeGesture();
    parameter (0).setValueNotifyingHost (0.6f);
    {
        const NamedCommand command (product.parameters, "Change band type");
        drag (1, { 0.9f });
    }
    // The change after the command ends must land in a new step, not in the command's step or in
    // the step the hold opened.
    parameter (0).setValueNotifyingHost (0.8f);
    parameter (0).endChangeGesture();

    product.undoManager.undo();
    EXPECT_FLOAT_EQ (parameter (0).getValue(), 0.6f) << "the rest of the hold is undone alone";
    EXPECT_FLOAT_EQ (parameter (1).getValue(), 0.9f);
    EXPECT_EQ (product.undoManager.getUndoDescription(), "Change band type");
    product.undoManager.undo();
    EXPECT_FLOAT_EQ (parameter (1).getValue(), 0.5f);
    EXPECT_FLOAT_EQ (parameter (0).getValue(), 0.6f) << "the command took back only its own change";
    product.undoManager.undo();
    EXPECT_FLOAT_EQ (parameter (0).getValue(), 0.5f);
}

TEST_F (UndoGrouping, HostAutomationRecordsNothing)
{
    parameter (0).setValueNotifyingHost (0.9f);
    juce::MemoryBlock state;
    product.getStateInformation (state); // flushes the parameter values into the tree
    EXPECT_FALSE (product.undoManager.canUndo()) << "a change outside a gesture of the plug-in";

    // A gesture on another thread; join makes its changes land before the check.
    std::thread audioThread ([this]
    {
        parameter (1).beginChangeGesture();
        parameter (1).setValueNotifyingHost (0.2f);
        parameter (1).endChangeGesture();
    });
    audioThread.join();
    product.getStateInformation (state);
    EXPECT_FALSE (product.undoManager.canUndo()) << "gestures off the message thread";
}

TEST (UndoHistory, KeepsThirtyTransactionsEvenWhenLarge)
{
    TestProduct product;
    for (int step = 0; step < 40; ++step)
    {
        const NamedCommand command (product.parameters, "Step");
        for (int i = 0; i < 40; ++i)
        {
            auto& p = *product.getParameters()[i];
            p.beginChangeGesture();
            p.setValueNotifyingHost ((float) ((step + i) % 10) / 10.0f);
            p.endChangeGesture();
        }
    }
    int undone = 0;
    while (product.undoManager.undo())
        ++undone;
    // Only a lower bound: the history may keep more than thirty steps.
    EXPECT_GE (undone, 30);
}
}

/*
 * Tests the A/B compare feature of TestProduct: two slots that each hold a snapshot of the
 * parameter tree, with select switching the active slot, copyToOther filling the inactive one, and
 * restore reading saved state back. Switching stores the live setting in the slot being left and
 * applies the other slot. When the target slot is still empty, the parameters stay as they are.
 * Each switch is one undoable step named "A/B switch". Other tests cover keeping bypass out of
 * snapshots, the threshold below which a snapshot does not move a parameter, NaN values, and a
 * host that saves state in the middle of a switch.
 */
#include "framework/processor/Snapshot.h"
#include "framework/processor/StateIdentifiers.h"
#include "TestProduct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace kalvo::testing
{
namespace
{
class ABCompareFixture : public ::testing::Test
{
protected:
    // These values are normalised to 0..1 as the host sees them, while snapshots store real values
    // under ids::valueProperty.
    float value (int index) { return product.getParameters()[index]->getValue(); }
    void set (int index, float v) { product.getParameters()[index]->setValueNotifyingHost (v); }

    TestProduct product;
};
}

TEST_F (ABCompareFixture, SwitchesBetweenTwoSettings)
{
    set (0, 0.8f);
    product.abCompare.select (1);
    EXPECT_EQ (product.abCompare.getActiveSlot(), 1);
    EXPECT_FLOAT_EQ (value (0), 0.8f) << "a fresh B takes the current setting and changes no parameter";

    set (0, 0.1f);
    product.abCompare.select (0);
    EXPECT_FLOAT_EQ (value (0), 0.8f) << "A restores the setting from before the edit";
    product.abCompare.select (1);
    EXPECT_FLOAT_EQ (value (0), 0.1f) << "B restores the edit";
}

TEST_F (ABCompareFixture, PressingTheActiveSlotDoesNothing)
{
    set (0, 0.8f);
    product.abCompare.select (0);
    // Neither selecting the active slot again nor a negative index switches anything or fills slot
    // A.
    product.abCompare.select (-3);
    EXPECT_FALSE (product.abCompare.getSlot (0).isValid()) << "slot A stays unfilled";
    EXPECT_EQ (product.abCompare.getActiveSlot(), 0);
}

TEST_F (ABCompareFixture, BypassIsNeverStoredOrRestored)
{
    product.abCompare.select (1);
    set (41, 1.0f);
    product.abCompare.select (0);
    EXPECT_TRUE (product.bypassParameter->get()) << "switching slots leaves the bypass switch unchanged";
    // Slot B was left after bypass changed, yet it holds no child with the id "bypass", so the
    // snapshot skips that parameter.
    EXPECT_FALSE (product.abCompare.getSlot (1).getChildWithProperty (ids::idProperty, "bypass").isValid());
}

TEST_F (ABCompareFixture, OneUndoRevertsASwitch)
{
    product.abCompare.select (1);
    // Ten edits in B are followed by one switch; a single undo must bring back all ten, so the
    // switch has to be recorded as one transaction.
    for (int i = 0; i < 10; ++i)
        set (i, 0.9f);
    product.abCompare.select (0);
    EXPECT_EQ (product.undoManager.getUndoDescription(), "A/B switch");
    product.undoManager.undo();
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ (value (i), 0.9f) << "parameter " << i << " after undoing the switch";
}

TEST_F (ABCompareFixture, UndoAndRedoOfASwitchLightTheSlotTheyBringBack)
{
    set (0, 0.2f);
    product.abCompare.select (1);
    set (0, 0.7f);
    product.abCompare.select (0);
    ASSERT_FLOAT_EQ (value (0), 0.2f);

    // Undo restores the active slot index as well as the parameters; the selects that follow check
    // that neither slot's stored setting was overwritten.
    product.undoManager.undo();
    EXPECT_EQ (product.abCompare.getActiveSlot(), 1) << "undoing the switch to A lights B again";
    EXPECT_FLOAT_EQ (value (0), 0.7f) << "with B's setting";
    product.abCompare.select (0);
    EXPECT_FLOAT_EQ (value (0), 0.2f) << "A's setting is still in slot A";
    product.abCompare.select (1);
    EXPECT_FLOAT_EQ (value (0), 0.7f) << "and B's was not written over by the switch after the undo";

    product.undoManager.undo();
    product.undoManager.redo();
    EXPECT_EQ (product.abCompare.getActiveSlot(), 1) << "redo lights B with its setting";
    EXPECT_FLOAT_EQ (value (0), 0.7f);
}

TEST_F (ABCompareFixture, CopyToOtherFillsTheInactiveSlotOnly)
{
    set (5, 0.3f);
    product.abCompare.copyToOther();
    const auto b = product.abCompare.getSlot (1);
    // The slot stores real values: normalised 0.3 comes back as -4, which for a -10..10 range like
    // p1's is -10 + 0.3 × 20.
    EXPECT_FLOAT_EQ ((float) b.getChildWithProperty (ids::idProperty, "p6")[ids::valueProperty], -4.0f);
    EXPECT_EQ (product.abCompare.getActiveSlot(), 0);
}

TEST_F (ABCompareFixture, RestoreClampsTheActiveIndexAndTakesTheFirstChild)
{
    juce::ValueTree saved (ids::abCompareType);
    // An index of 9 is past the last slot, so restore clamps it to 1. The single snapshot child
    // fills slot A, and restoring an empty tree then resets to slot A with B empty.
    saved.setProperty (ids::activeProperty, 9, nullptr);
    saved.appendChild (makeSnapshot (product.parameters), nullptr);
    product.abCompare.restore (saved);
    EXPECT_EQ (product.abCompare.getActiveSlot(), 1);
    EXPECT_TRUE (product.abCompare.getSlot (0).isValid());
    product.abCompare.restore ({});
    EXPECT_EQ (product.abCompare.getActiveSlot(), 0);
    EXPECT_FALSE (product.abCompare.getSlot (1).isValid());
}

TEST_F (ABCompareFixture, SnapshotsIgnoreDifferencesBelowTheThreshold)
{
    struct Case { const char* name; float offset; bool changes; };
    // With p1 at normalised 0.5, which is real 0, a real value of 20 × offset puts the parameter
    // at 0.5 + offset. The threshold lies between these two offsets.
    const Case cases[] = { { "1e-8 off", 1.0e-8f, false }, { "1e-6 off", 1.0e-6f, true } };
    for (const auto& c : cases)
    {
        set (0, 0.5f);
        product.undoManager.clearUndoHistory();
        auto snapshot = makeSnapshot (product.parameters);
        // p1 spans -10..10: a normalised offset d is 20 d in real units.
        snapshot.getChild (0).setProperty (ids::valueProperty, 20.0 * (double) c.offset, nullptr);
        applySnapshot (product.parameters, snapshot);
        EXPECT_EQ (value (0) != 0.5f, c.changes) << c.name;
    }
}

TEST_F (ABCompareFixture, ASnapshotHoldsTheDefaultForAValueThatIsNoNumber)
{
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (product.getParameters()[0]);
    set (0, 0.8f);
    // Automation on another thread, before the message thread has seen it.
    std::thread ([parameter] { parameter->setValue (std::nanf ("")); }).join();
    const auto stored = static_cast<float> (makeSnapshot (product.parameters).getChild (0)[ids::valueProperty]);
    EXPECT_FLOAT_EQ (stored, parameter->convertFrom0to1 (parameter->getDefaultValue())) << "a NaN is snapshot as the default";
}
}

namespace kalvo::testing
{
namespace
{
/** Saves the processor's state whenever a parameter changes: a host saving at any moment of a switch. */
class SaveOnChange final : public juce::AudioProcessorParameter::Listener
{
public:
    explicit SaveOnChange (juce::AudioProcessor& p) : processor (p) {}
    // The state is captured inside the parameter callback, so it reflects whatever the processor
    // holds at that exact moment of the switch.
    void parameterValueChanged (int, float) override { processor.getStateInformation (saved); }
    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessor& processor;
    juce::MemoryBlock saved;
};
}

TEST_F (ABCompareFixture, AStateSavedWhileASwitchAppliesHoldsBothSettingsWhole)
{
    set (0, 0.2f);
    set (1, 0.3f);
    product.abCompare.select (1);
    set (0, 0.8f);
    set (1, 0.9f);

    // The save lands after the first parameter has changed and before the second.
    SaveOnChange host (product);
    product.getParameters()[0]->addListener (&host);
    product.abCompare.select (0);
    // The listener is removed before host goes out of scope, so no later change calls back into a
    // destroyed object.
    product.getParameters()[0]->removeListener (&host);
    ASSERT_GT (host.saved.getSize(), 0u) << "the switch to A changed the parameter";

    // When the save happened, parameter 1 still held B's 0.9, so the saved state must carry A's
    // setting whole rather than the half-applied live values.
    TestProduct reloaded;
    reloaded.setStateInformation (host.saved.getData(), (int) host.saved.getSize());
    EXPECT_EQ (reloaded.abCompare.getActiveSlot(), 0);
    EXPECT_FLOAT_EQ (reloaded.getParameters()[0]->getValue(), 0.2f) << "A's setting is the live one, whole";
    EXPECT_FLOAT_EQ (reloaded.getParameters()[1]->getValue(), 0.3f) << "A's setting is the live one, whole";
    reloaded.abCompare.select (1);
    EXPECT_FLOAT_EQ (reloaded.getParameters()[0]->getValue(), 0.8f) << "B's setting is in the other slot";
    EXPECT_FLOAT_EQ (reloaded.getParameters()[1]->getValue(), 0.9f) << "B's setting is in the other slot";
}
}

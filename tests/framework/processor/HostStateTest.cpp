/*
 * Tests for how KalvoProcessor saves and restores host state. getStateInformation writes a
 * KALVO_STATE XML element in JUCE's binary form, and setStateInformation reads it back. The file
 * checks round trips of parameters, editor properties and the inactive A/B slot, the element order
 * of the saved form, and version upgrades. It also covers refusal of foreign blocks, range
 * handling of bad values and clearing of undo history. The helpers wrap saving, loading and
 * hand-written XML so each test reads as host calls.
 */
#include "framework/processor/StateIdentifiers.h"
#include "TestProduct.h"

#include <gtest/gtest.h>

#include <limits>

namespace kalvo::testing
{
namespace
{
juce::MemoryBlock saveState (KalvoProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

juce::MemoryBlock stateFromXml (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    // Puts hand-written XML into the same binary form the processor writes, so these states reach
    // setStateInformation as a host would pass them.
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xmlText), block);
    return block;
}

void load (KalvoProcessor& processor, const juce::MemoryBlock& block)
{
    // The block size is cast to int because setStateInformation takes an int length.
    processor.setStateInformation (block.getData(), (int) block.getSize());
}
}

TEST (HostState, RoundTripsParametersPropertiesAndTheInactiveSlot)
{
    TestProduct source;
    auto& params = source.getParameters();
    // p1 is set to 0.9 while slot A is active. After select(1), slot B becomes live and gets p1
    // 0.2 and parameter 41 at 1.0, so A's 0.9 survives only in the inactive slot.
    params[0]->setValueNotifyingHost (0.9f);
    source.abCompare.select (1);
    params[0]->setValueNotifyingHost (0.2f);
    params[40]->setValueNotifyingHost (1.0f);
    source.setUiScale (1.5f);
    // Editor properties set directly on the state tree are expected to come back unchanged after
    // the round trip.
    source.parameters.state.setProperty (ids::presetNameProperty, "Warm", nullptr);
    source.parameters.state.setProperty ("eqDisplayRange", 24, nullptr);
    source.parameters.state.setProperty ("veskFinish", 0, nullptr);

    TestProduct target;
    load (target, saveState (source));
    EXPECT_FLOAT_EQ (target.getParameters()[0]->getValue(), 0.2f);
    EXPECT_FLOAT_EQ (target.getParameters()[40]->getValue(), 1.0f);
    EXPECT_FLOAT_EQ (target.getUiScale(), 1.5f);
    EXPECT_EQ (target.parameters.state[ids::presetNameProperty].toString(), "Warm");
    EXPECT_EQ ((int) target.parameters.state["eqDisplayRange"], 24);
    EXPECT_EQ ((int) target.parameters.state["veskFinish"], 0);
    // The active slot is restored as well as the live parameters, so B stays live in the fresh
    // instance.
    EXPECT_EQ (target.abCompare.getActiveSlot(), 1);
    // Version and writer are attributes of the saved form only, and the A/B child is not kept as a
    // child of the live tree.
    for (const auto& id : { ids::stateVersionProperty, ids::savedByProperty })
        EXPECT_FALSE (target.parameters.state.hasProperty (id)) << id.toString() << " stays out of the live tree";
    EXPECT_FALSE (target.parameters.state.getChildWithName (ids::abCompareType).isValid());

    // Switching to A must pull the slot saved inside the block, which proves the inactive slot was
    // restored and not merely the live one.
    target.abCompare.select (0);
    EXPECT_FLOAT_EQ (target.getParameters()[0]->getValue(), 0.9f) << "A's setting comes back after a reload";
}

TEST (HostState, SavedFormCarriesVersionWriterAndAbChild)
{
    TestProduct product;
    const auto block = saveState (product);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("KALVO_STATE"));
    EXPECT_EQ (xml->getIntAttribute ("stateVersion"), 1);
    EXPECT_EQ (xml->getStringAttribute ("savedBy"), "1.0.12");
    auto* ab = xml->getChildByName ("AB_COMPARE");
    ASSERT_NE (ab, nullptr);
    // The default of -1 keeps a missing attribute from passing as slot 0.
    EXPECT_EQ (ab->getIntAttribute ("active", -1), 0);
    // A fresh instance never filled slot B, so the A/B child carries only its active attribute.
    EXPECT_EQ (ab->getNumChildElements(), 0) << "an empty inactive slot is not saved";
    EXPECT_EQ (xml->getChildElement (xml->getNumChildElements() - 1), ab) << "the A/B child comes last";
}

TEST (HostState, ListsParametersInParameterOrderWithBypassLast)
{
    // Collects the id of each PARAM child in document order, which is the order the saved form
    // uses.
    const auto savedIds = [] (KalvoProcessor& processor)
    {
        const auto block = saveState (processor);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        juce::StringArray found;
        for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
            found.add (child->getStringAttribute ("id"));
        return found;
    };
    TestProduct product;
    juce::StringArray expected;
    for (auto* p : product.getParameters())
        expected.add (dynamic_cast<juce::RangedAudioParameter*> (p)->paramID);
    // getParameters lists bypass last, so the saved PARAM list must end with it too.
    ASSERT_EQ (expected[expected.size() - 1], "bypass");
    EXPECT_EQ (savedIds (product), expected) << "a fresh instance";

    // A state listing its parameters in another order (as earlier versions saved them by ID),
    // with one missing and an unknown child first.
    load (product, stateFromXml ("<KALVO_STATE stateVersion=\"1\"><OTHER/><PARAM id=\"p3\" value=\"1\"/>"
                                 "<PARAM id=\"bypass\" value=\"0\"/><PARAM id=\"p10\" value=\"2\"/></KALVO_STATE>"));
    EXPECT_EQ (savedIds (product), expected) << "after loading a state in another order";
    // p10 is index 9, and 2 on its −10..10 range normalises to (2 + 10) / 20 = 0.6, so the
    // reordered load still maps values by id.
    EXPECT_FLOAT_EQ (product.getParameters()[9]->getValue(), 0.6f) << "p10 keeps its value";
}

TEST (HostState, UpgradesOnlyUnversionedStates)
{
    // expectedCalls counts calls to the upgrade hook, which TestProduct records in upgradeCalls.
    // Only a state with no stateVersion is upgraded, treated as version 0. A version above 1 is
    // loaded without any upgrade.
    struct Case { const char* name; const char* xml; int expectedCalls; };
    const Case cases[] = {
        { "no stateVersion", "<KALVO_STATE/>", 1 },
        { "stateVersion 1", "<KALVO_STATE stateVersion=\"1\"/>", 0 },
        { "stateVersion 7", "<KALVO_STATE stateVersion=\"7\"/>", 0 },
    };
    for (const auto& c : cases)
    {
        TestProduct product;
        load (product, stateFromXml (c.xml));
        EXPECT_EQ (product.upgradeCalls.size(), c.expectedCalls) << c.name;
        if (c.expectedCalls == 1)
        {
            EXPECT_EQ (product.upgradeCalls[0], 0) << c.name << " upgrades from version 0";
        }
    }
}

TEST (HostState, IgnoresBlocksThatAreNotItsState)
{
    TestProduct product;
    product.getParameters()[0]->setValueNotifyingHost (0.9f);
    // sizeof includes the terminating null, so the whole literal is passed.
    const char garbage[] = "not a state at all";
    // Three kinds of block are expected to change nothing: bytes that are not a state, a null
    // empty block, and XML whose root tag is not KALVO_STATE.
    product.setStateInformation (garbage, (int) sizeof (garbage));
    product.setStateInformation (nullptr, 0);
    load (product, stateFromXml ("<OTHER_PLUGIN><PARAM id=\"p1\" value=\"-10\"/></OTHER_PLUGIN>"));
    EXPECT_FLOAT_EQ (product.getParameters()[0]->getValue(), 0.9f);
}

TEST (HostState, MissingParametersLoadAtDefaultsAndBadValuesStayInRange)
{
    TestProduct product;
    // Every parameter starts at 0.9, so a value that loads its default (0.5 here) can be told from
    // one left untouched.
    for (auto* p : product.getParameters())
        p->setValueNotifyingHost (0.9f);
    load (product, stateFromXml ("<KALVO_STATE stateVersion=\"1\">"
                                 "<PARAM id=\"p1\" value=\"nan\"/><PARAM id=\"p2\" value=\"1e300\"/>"
                                 "<PARAM id=\"p3\" value=\"-inf\"/><PARAM id=\"p4\" value=\"5\"/>"
                                 "<PARAM id=\"nosuch\" value=\"3\"/></KALVO_STATE>"));
    const auto& all = product.getParameters();
    EXPECT_FLOAT_EQ (all[0]->getValue(), 0.5f) << "NaN loads the default";
    EXPECT_FLOAT_EQ (all[1]->getValue(), 1.0f) << "1e300 is clamped to the top of the range";
    EXPECT_FLOAT_EQ (all[2]->getValue(), 0.5f) << "-inf loads the default";
    // A value of 5 on −10..10 normalises to (5 + 10) / 20 = 0.75.
    EXPECT_FLOAT_EQ (all[3]->getValue(), 0.75f) << "5 on -10..10";
    // Index 10 is p11, which the state does not list.
    EXPECT_FLOAT_EQ (all[10]->getValue(), 0.5f) << "an absent parameter loads its default";
    EXPECT_FALSE (product.bypassParameter->get()) << "an absent bypass loads off";
}

TEST (HostState, AReplacedStateLeavesNoUndoStepsOfTheSettingItReplaced)
{
    TestProduct product;
    auto& first = *product.getParameters()[0];
    // Each gesture records one undo step; undoing once leaves one step to undo and one to redo.
    for (const auto value : { 0.9f, 0.7f })
    {
        first.beginChangeGesture();
        first.setValueNotifyingHost (value);
        first.endChangeGesture();
    }
    product.undo();
    ASSERT_TRUE (product.undoManager.canUndo() && product.undoManager.canRedo());

    load (product, stateFromXml ("<KALVO_STATE stateVersion=\"1\"><PARAM id=\"p1\" value=\"-6\"/></KALVO_STATE>"));
    // Those steps belong to the replaced tree: undoing them would move no parameter.
    EXPECT_FALSE (product.undoManager.canUndo()) << "undo after the host replaced the state";
    EXPECT_FALSE (product.undoManager.canRedo()) << "redo after the host replaced the state";
    // −6 on −10..10 normalises to (−6 + 10) / 20 = 0.2.
    EXPECT_FLOAT_EQ (first.getValue(), 0.2f) << "p1 as the state holds it (-6 on -10..10)";
}
}

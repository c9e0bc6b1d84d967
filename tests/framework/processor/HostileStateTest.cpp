// Hostile host state blocks: whatever a block holds, the processor keeps every parameter
// inside its range, processes finite audio and reloads its own state unchanged. Every
// block is also written to the state fuzzer's seed corpus.
#include "TestProduct.h"
#include "support/StateInvariants.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using kalvo::testing::TestProduct;

// Block size used both to prepare the processor and by the invariant check that processes audio
// after each load.
constexpr int processedBlock = 256;

juce::MemoryBlock toBlock (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// A state with edits, a filled inactive A/B slot and the editor's properties.
std::unique_ptr<juce::XmlElement> editedState()
{
    // The source sets p1 to 0.8 in slot A, then switches to B and edits p2 and p3. The saved state
    // therefore has B active and a filled A slot. It is parsed back to XML so each case can alter
    // it.
    TestProduct source;
    auto& parameters = source.getParameters();
    parameters[0]->setValueNotifyingHost (0.8f);
    parameters[40]->setValueNotifyingHost (0.5f); // "mode"
    source.abCompare.select (1);
    parameters[1]->setValueNotifyingHost (0.1f);
    parameters[2]->setValueNotifyingHost (0.7f);
    source.setUiScale (1.25f);
    source.parameters.state.setProperty ("presetName", "Edited", nullptr);
    source.parameters.state.setProperty ("eqDisplayRange", 24, nullptr);
    juce::MemoryBlock block;
    source.getStateInformation (block);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

// Calls change for every PARAM, in the live tree and in the A/B slot.
void forEachParam (juce::XmlElement& xml, const std::function<void (juce::XmlElement&, int)>& change)
{
    // n counts PARAMs across the whole tree, live and slot alike, so callers that alternate on n
    // spread both values into both places.
    int n = 0;
    // A std::function lets the lambda call itself; walk descends into every child, PARAMs
    // included.
    std::function<void (juce::XmlElement&)> walk = [&] (juce::XmlElement& element)
    {
        for (auto* child : element.getChildIterator())
        {
            if (child->hasTagName ("PARAM"))
                change (*child, n++);
            walk (*child);
        }
    };
    walk (xml);
}

juce::MemoryBlock withValues (const std::function<juce::String (int)>& valueText)
{
    auto xml = editedState();
    // Replaces the value attribute of every PARAM, keeping its id, so only the values are hostile.
    forEachParam (*xml, [&] (juce::XmlElement& param, int n) { param.setAttribute ("value", valueText (n)); });
    return toBlock (*xml);
}

// Expects the element to hold an AB_COMPARE child, which states saved by editedState always have.
juce::XmlElement& abCompareOf (juce::XmlElement& xml) { return *xml.getChildByName ("AB_COMPARE"); }

juce::MemoryBlock deeplyNested (int depth)
{
    auto xml = editedState();
    auto* inner = xml->getChildByName ("PARAM");
    // Builds a chain of depth alternating PARAM and SNAPSHOT elements under the first PARAM; the
    // innermost is given p1 with a NaN value.
    for (int i = 0; i < depth; ++i)
        inner = inner->createNewChildElement (i % 2 == 0 ? "PARAM" : "SNAPSHOT");
    inner->setAttribute ("id", "p1");
    inner->setAttribute ("value", "nan");
    return toBlock (*xml);
}

juce::MemoryBlock mutatedBytes (int seed, int flips)
{
    auto block = toBlock (*editedState());
    // A fixed seed makes the same bytes change on every run, so a failure can be reproduced.
    juce::Random random (seed);
    auto* bytes = static_cast<char*> (block.getData());
    for (int i = 0; i < flips; ++i)
        bytes[8 + random.nextInt ((int) block.getSize() - 9)] = (char) random.nextInt (128);
    return block;
}

// A block in the host layout whose text is raw bytes, as a host could hand back.
template <size_t size>
juce::MemoryBlock rawTextBlock (const char (&text)[size])
{
    juce::MemoryOutputStream out;
    // The header is two ints, a fixed first word then the text length; the text bytes follow
    // unmodified, so no XML writer escapes or repairs them.
    out.writeInt (0x21324356);
    // size counts the literal's terminating null, which is neither counted nor written.
    out.writeInt ((int) size - 1);
    out.write (text, size - 1);
    return out.getMemoryBlock();
}

// name labels both the test instance and the seed file; make builds a fresh block each time it is
// called.
struct HostileBlock
{
    const char* name;
    std::function<juce::MemoryBlock()> make;
};

const HostileBlock hostileBlocks[] = {
    { "edited", [] { return toBlock (*editedState()); } },
    { "unversioned", [] {
          auto xml = editedState();
          // Without stateVersion the load takes the upgrade path as an unversioned state.
          xml->removeAttribute ("stateVersion");
          return toBlock (*xml); } },
    { "nanValues", [] { return withValues ([] (int n) { return n % 2 == 0 ? "nan" : "-nan"; }); } },
    { "infiniteValues", [] { return withValues ([] (int n) { return n % 2 == 0 ? "inf" : "-inf"; }); } },
    { "hugeValues", [] { return withValues ([] (int n) { return n % 2 == 0 ? "1e300" : "-3.4e39"; }); } },
    { "nonNumericValues", [] { return withValues ([] (int n) { return n % 2 == 0 ? "loud" : ""; }); } },
    { "hugeProperties", [] {
          auto xml = editedState();
          // A 12000-character preset name, a uiScale beyond float range, a stateVersion below the
          // int minimum and an active slot beyond 32 bits.
          xml->setAttribute ("presetName", juce::String::repeatedString ("Preset", 2000));
          xml->setAttribute ("uiScale", "1e39");
          xml->setAttribute ("eqDisplayRange", "-1e300");
          xml->setAttribute ("veskFinish", "99999999999999999999");
          xml->setAttribute ("stateVersion", "-2147483649");
          abCompareOf (*xml).setAttribute ("active", "4294967297");
          return toBlock (*xml); } },
    { "nanProperties", [] {
          auto xml = editedState();
          for (auto* property : { "uiScale", "eqDisplayRange", "veskFinish", "stateVersion" })
              xml->setAttribute (property, "nan");
          abCompareOf (*xml).setAttribute ("active", "nan");
          return toBlock (*xml); } },
    { "repeatedAttributes", [] {
          // Editing the text rather than the element gives the first element with a value
          // attribute a second value attribute once parsed.
          const auto text = editedState()->toString().replaceFirstOccurrenceOf (" value=\"", " value=\"lp13\" value=\"");
          return toBlock (*juce::parseXML (text)); } },
    // JUCE reads "base64:value" as a second property "value", holding bytes.
    { "base64Twins", [] {
          auto xml = editedState();
          forEachParam (*xml, [] (juce::XmlElement& param, int) { param.setAttribute ("base64:value", "AAAA"); });
          xml->setAttribute ("base64:uiScale", "AAAA");
          return toBlock (*xml); } },
    { "duplicateIds", [] {
          auto xml = editedState();
          for (auto* value : { "10", "-10", "nan" })
          {
              auto* copy = xml->createNewChildElement ("PARAM");
              copy->setAttribute ("id", "p1");
              copy->setAttribute ("value", value);
          }
          // The A/B child's first element is the stored slot, so this adds a second p2 inside the
          // slot.
          auto* slotCopy = abCompareOf (*xml).getFirstChildElement()->createNewChildElement ("PARAM");
          slotCopy->setAttribute ("id", "p2");
          slotCopy->setAttribute ("value", "inf");
          return toBlock (*xml); } },
    { "unknownAndMissingIds", [] {
          auto xml = editedState();
          // Covers a PARAM with an unknown id, one with no id, one with an empty id, and bypass
          // with no value.
          xml->getChildByName ("PARAM")->setAttribute ("id", "noSuchParameter");
          xml->createNewChildElement ("PARAM")->setAttribute ("value", "1");
          auto* empty = xml->createNewChildElement ("PARAM");
          empty->setAttribute ("id", "");
          empty->setAttribute ("value", "1");
          xml->createNewChildElement ("PARAM")->setAttribute ("id", "bypass");
          return toBlock (*xml); } },
    { "foreignAbSlot", [] {
          auto xml = editedState();
          auto& ab = abCompareOf (*xml);
          // The stored slot is replaced by one whose entries are not PARAM elements and carry
          // out-of-range values under real ids.
          ab.deleteAllChildElements();
          auto* slot = ab.createNewChildElement ("KALVO_STATE");
          for (auto* id : { "p1", "bypass", "mode", "p3" })
          {
              auto* param = slot->createNewChildElement ("OTHER");
              param->setAttribute ("id", id);
              param->setAttribute ("value", "1e30");
          }
          return toBlock (*xml); } },
    { "secondAbSlotChild", [] {
          auto xml = editedState();
          auto* stray = new juce::XmlElement ("AB_COMPARE");
          stray->setAttribute ("active", "1");
          // Prepending places the stray A/B child first, ahead of the real one that the saved form
          // puts last.
          xml->prependChildElement (stray);
          return toBlock (*xml); } },
    // JUCE's parameter state takes a value from any child that carries a parameter's ID.
    { "foreignChildWithAParameterId", [] {
          return rawTextBlock ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <KALVO_STATE uiScale=\"1.25\" presetName=\"Edited\" eqDisplayRange=\"24\" stateVersion=\"1\" savedBy=\"1.0.12\"><PARAM id=\"p24\" value=\"-nan\"/><PCRAM id=\"p24\" value=\"-nan\"/></KALVO_STATE>"); } },
    { "deepNesting", [] { return deeplyNested (2000); } },
    { "truncated", [] {
          auto block = toBlock (*editedState());
          // The header still claims the full length while only half the bytes remain.
          block.setSize (block.getSize() / 2);
          return block; } },
    { "lengthFieldTooLarge", [] {
          auto block = toBlock (*editedState());
          // The second header int is the text length; this makes it claim far more text than the
          // block holds.
          static_cast<juce::uint32*> (block.getData())[1] = 0x7fffffff;
          return block; } },
    // JUCE's parser steps past the end of a multi-byte character cut off by the text's end.
    { "truncatedMultiByteCharacter", [] { return rawTextBlock ("<KALVO_STATE><PARAM/></\xF0"); } },
    { "invalidUtf8", [] { return rawTextBlock ("<KALVO_STATE presetName=\"\xC3\"><PARAM id=\"p1\" value=\"\xE2\x82\"/></KALVO_STATE>"); } },
    // JUCE's parser loops forever on a processing instruction inside an element that text follows.
    { "instructionBeforeText", [] { return rawTextBlock ("<KALVO_STATE><PARAM id=\"p1\" value=\"1\"/><?p?>x</KALVO_STATE>"); } },
    { "mutatedBytes", [] { return mutatedBytes (7, 40); } },
};

class HostileState : public ::testing::TestWithParam<HostileBlock>
{
protected:
    void SetUp() override
    {
        // Stereo in and out at 48 kHz, set before prepareToPlay so the processor is ready to
        // process in every case.
        processor.setPlayConfigDetails (2, 2, 48000.0, processedBlock);
        processor.prepareToPlay (48000.0, processedBlock);
    }

    static void writeSeed (const juce::String& name, const juce::MemoryBlock& block)
    {
        const auto folder = juce::File (QUIRN_TEST_OUTPUT_DIR).getChildFile ("state-seeds");
        // CTest runs the cases as parallel processes: another may make the folder between JUCE's look and its mkdir.
        ASSERT_TRUE (folder.createDirectory().wasOk() || folder.isDirectory()) << folder.getFullPathName();
        // One file per case, named after it and overwritten on each run.
        ASSERT_TRUE (folder.getChildFile (name + ".state").replaceWithData (block.getData(), block.getSize()));
    }

    TestProduct processor;
};

TEST_P (HostileState, KeepsParametersInRangeProcessesAndRoundTrips)
{
    // The seed is written before loading, so it exists even when the checks below fail.
    const auto block = GetParam().make();
    writeSeed (GetParam().name, block);

    processor.setStateInformation (block.getData(), (int) block.getSize());
    // An empty string from the invariant check means no violation was found.
    EXPECT_EQ (kalvo::checks::findStateInvariantViolation (processor, processedBlock), "") << "after loading the block";

    // Selecting the other slot loads what the block held for the inactive slot, so hostile content
    // there is checked as well.
    processor.abCompare.select (1 - processor.abCompare.getActiveSlot());
    EXPECT_EQ (kalvo::checks::findStateInvariantViolation (processor, processedBlock), "") << "after switching to the loaded A/B slot";
}

INSTANTIATE_TEST_SUITE_P (Cases, HostileState, ::testing::ValuesIn (hostileBlocks),
                          [] (const auto& row) { return std::string (row.param.name); });

TEST (HostileStateDuplicates, FirstPARAMOfAnIdLoadsAndOnlyItStays)
{
    TestProduct processor;
    auto xml = editedState();
    // Two more PARAMs for p1 follow the original one, which holds 0.8.
    for (auto* value : { "-7", "nan" })
    {
        auto* copy = xml->createNewChildElement ("PARAM");
        copy->setAttribute ("id", "p1");
        copy->setAttribute ("value", value);
    }

    const auto block = toBlock (*xml);
    processor.setStateInformation (block.getData(), (int) block.getSize());

    // 0.8 on −10..10 is 6, so this holds only if the first p1 wins over the later −7 and NaN.
    EXPECT_FLOAT_EQ (processor.getParameters()[0]->getValue(), 0.8f) << "p1 saved as 6 and followed by copies -7 and nan";
    int copies = 0;
    // Counts p1 entries among the state tree's children after the load, where duplicates would
    // otherwise remain.
    for (const auto& child : processor.parameters.state)
        copies += child["id"].toString() == "p1" ? 1 : 0;
    EXPECT_EQ (copies, 1) << "PARAM children for p1 in the live tree";
}

// JUCE writes an element's attributes in a time that grows with the square of their number,
// as does the restore's check for repeated names: a block with thousands on one element
// took minutes to load and again at every save. Such a block is not this system's.
TEST (HostileStateAttributes, ABlockWithThousandsOfAttributesOnAnElementIsRefused)
{
    auto xml = editedState();
    auto* param = xml->getChildByName ("PARAM");
    // Adds 1000 extra attributes to the first PARAM element.
    for (int i = 0; i < 1000; ++i)
        param->setAttribute ("a" + juce::String (i), i);
    const auto block = toBlock (*xml);

    TestProduct processor;
    std::vector<float> before;
    // Values before loading, so any change made by the refused block shows up.
    for (auto* parameter : processor.getParameters())
        before.push_back (parameter->getValue());
    processor.setStateInformation (block.getData(), (int) block.getSize());
    for (int i = 0; i < processor.getParameters().size(); ++i)
        EXPECT_EQ (processor.getParameters()[i]->getValue(), before[(size_t) i]) << "parameter " << i << " keeps its value";
    // uiScale would be 1.25 if any part of the block had been applied; it stays at 1.0.
    EXPECT_EQ (processor.getUiScale(), 1.0f) << "nothing of the block is taken";
}
}

#include "TestProduct.h"
#include "support/StateInvariants.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using kalvo::testing::TestProduct;

// An edit from a control: one change gesture.
void setInGesture (juce::AudioProcessorParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}

constexpr int audioBlock = 256;
constexpr int minRounds = 150;
constexpr int minOverlapping = 20; // saves and blocks the other threads must reach meanwhile
constexpr int maxRounds = 20000;
constexpr int maxBackgroundIterations = 200000;
constexpr double maxSeconds = 60.0; // a bound for slow sanitizer builds, not a speed check

// Why a saved block is not a whole, consistent state of this processor, or "".
juce::String findSavedStateFault (const juce::MemoryBlock& block, const juce::AudioProcessor& processor)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    if (xml == nullptr || ! xml->hasTagName ("KALVO_STATE"))
        return "a saved block is not a KALVO_STATE";
    if (xml->getIntAttribute ("stateVersion") != 1 || xml->getStringAttribute ("savedBy") != "1.0.12")
        return "a saved state lacks its version or writer: " + xml->toString();

    auto* abCompare = xml->getChildElement (xml->getNumChildElements() - 1);
    if (abCompare == nullptr || ! abCompare->hasTagName ("AB_COMPARE") || xml->getChildByName ("AB_COMPARE") != abCompare)
        return "a saved state does not end with exactly one AB_COMPARE";
    const auto active = abCompare->getIntAttribute ("active", -1);
    if ((active != 0 && active != 1) || abCompare->getNumChildElements() > 1)
        return "a saved AB_COMPARE is malformed: " + abCompare->toString();

    // The live tree holds each parameter once (JUCE keeps it in ID order); a snapshot holds
    // them in the processor's order.
    const auto expectParameters = [&processor] (const juce::XmlElement& holder, bool inProcessorOrder) -> juce::String
    {
        int index = 0;
        for (auto* parameter : processor.getParameters())
        {
            auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter);
            if (inProcessorOrder && ranged->paramID == "bypass")
                continue;
            const juce::XmlElement* child = nullptr;
            int copies = 0;
            for (auto* candidate : holder.getChildWithTagNameIterator ("PARAM"))
            {
                if (candidate->getStringAttribute ("id") != ranged->paramID)
                    continue;
                if (child == nullptr)
                    child = candidate;
                ++copies;
            }
            if (copies != 1 || (inProcessorOrder && holder.getChildElement (index) != child))
                return holder.getTagName() + " holds " + juce::String (copies) + " PARAM " + ranged->paramID
                       + (inProcessorOrder ? " at place " + juce::String (index) : juce::String());
            ++index;
            const auto value = (float) child->getDoubleAttribute ("value", std::nan (""));
            const auto& range = ranged->getNormalisableRange();
            if (! (value >= range.start && value <= range.end))
                return holder.getTagName() + " holds " + ranged->paramID + " = " + juce::String (value);
        }
        return {};
    };

    if (auto fault = expectParameters (*xml, false); fault.isNotEmpty())
        return fault;
    if (auto* slot = abCompare->getFirstChildElement())
    {
        if (! slot->hasTagName ("SNAPSHOT") || slot->getNumChildElements() != processor.getParameters().size() - 1)
            return "a saved A/B slot is not a whole snapshot: " + slot->toString();
        return expectParameters (*slot, true);
    }
    return {};
}

// p1 in the live values of a saved block and in its saved A/B slot (NaN when missing).
std::pair<float, float> liveAndOtherSlot (const juce::MemoryBlock& block)
{
    const auto valueIn = [] (const juce::XmlElement* holder)
    {
        if (holder != nullptr)
            for (auto* child : holder->getChildWithTagNameIterator ("PARAM"))
                if (child->getStringAttribute ("id") == "p1")
                    return (float) child->getDoubleAttribute ("value");
        return std::nanf ("");
    };
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    if (xml == nullptr)
        return { std::nanf (""), std::nanf ("") };
    const auto* abCompare = xml->getChildByName ("AB_COMPARE");
    return { valueIn (xml.get()), valueIn (abCompare != nullptr ? abCompare->getFirstChildElement() : nullptr) };
}

// A processor whose A holds p1 = a and B holds p1 = b, with A live.
void holdInSlots (TestProduct& processor, float a, float b)
{
    auto& p1 = *processor.getParameters()[0];
    setInGesture (p1, (a + 10.0f) / 20.0f);
    processor.abCompare.select (1);
    setInGesture (p1, (b + 10.0f) / 20.0f);
    processor.abCompare.select (0);
}

// A save that meets the parameters moving saves one of the two settings whole, never the live
// values of one beside the other's slot.
bool isOneOf (std::pair<float, float> saved, std::pair<float, float> first, std::pair<float, float> second)
{
    return saved == first || saved == second;
}

// Not a concurrency suite of the thread sanitizer: its load runs off the message thread, which
// gives the parameter state's lock, a parameter's listener lock and the processor's state lock a
// cycle that only a host loading off the message thread while another saves and the user starts
// a gesture could close.
TEST (StateLoad, ASaveBetweenTheLoadOfTheValuesAndOfTheSlotsSavesTheLoadedState)
{
    TestProduct source;
    holdInSlots (source, 6.0f, -4.0f);
    juce::MemoryBlock loaded;
    source.getStateInformation (loaded);

    TestProduct processor;
    holdInSlots (processor, 2.0f, -8.0f);
    auto& p1 = *processor.getParameters()[0];
    juce::MemoryBlock saved;
    {
        // Holding the slots' lock stops a host thread's load after the values, before the slots;
        // this thread then saves, as another host thread could at that moment.
        const juce::ScopedLock slots (processor.abCompare.lock);
        std::thread loader ([&] { processor.setStateInformation (loaded.getData(), (int) loaded.getSize()); });
        for (int wait = 0; wait < 10000 && p1.getValue() != 0.8f; ++wait)
            juce::Thread::sleep (1);
        processor.getStateInformation (saved);
        const juce::ScopedUnlock letTheLoadFinish (processor.abCompare.lock);
        loader.join();
    }
    EXPECT_EQ (liveAndOtherSlot (saved), std::make_pair (6.0f, -4.0f));
    EXPECT_EQ (findSavedStateFault (saved, processor), "");
    juce::MemoryBlock after;
    processor.getStateInformation (after);
    EXPECT_EQ (liveAndOtherSlot (after), std::make_pair (6.0f, -4.0f));
}

TEST (StateConcurrency, SavingWhileASwitchIsUndoneAndRedoneKeepsBothSettings)
{
    TestProduct processor;
    holdInSlots (processor, 6.0f, -4.0f);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    std::atomic<bool> stop { false }, saverDone { false };
    std::atomic<int> saves { 0 };
    std::pair<float, float> torn { 0.0f, 0.0f };
    std::thread stateThread ([&]
    {
        for (; ! stop && saves < maxBackgroundIterations; ++saves)
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            if (const auto saved = liveAndOtherSlot (block); ! isOneOf (saved, { 6.0f, -4.0f }, { -4.0f, 6.0f }))
            {
                torn = saved;
                break;
            }
        }
        saverDone = true;
    });
    constexpr int overlappingSaves = 3000;
    int cycles = 0;
    for (; saves < overlappingSaves && ! saverDone && juce::Time::getMillisecondCounterHiRes() - start < maxSeconds * 1000.0; ++cycles)
    {
        processor.undo();
        processor.redo();
    }
    stop = true;
    stateThread.join();
    EXPECT_EQ (torn, std::make_pair (0.0f, 0.0f)) << "live p1 and the other slot's p1 of a save, after " << saves
                                                  << " saves during " << cycles << " undos and redos of a switch";
    EXPECT_GE (saves.load(), overlappingSaves);
}

TEST (StateConcurrency, SavingWhileSwitchingEditingAndProcessingGivesConsistentStates)
{
    TestProduct processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, audioBlock);
    processor.prepareToPlay (48000.0, audioBlock);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto inTime = [start] { return juce::Time::getMillisecondCounterHiRes() - start < maxSeconds * 1000.0; };
    std::atomic<bool> stop { false };

    std::atomic<int> blocks { 0 };
    juce::String audioFault;
    std::thread audioThread ([&]
    {
        juce::AudioBuffer<float> buffer (2, audioBlock);
        // A new buffer's samples are undefined; the first block fills only one channel.
        buffer.clear();
        juce::MidiBuffer midi;
        for (; ! stop && blocks < maxBackgroundIterations && audioFault.isEmpty(); ++blocks)
        {
            for (int i = 0; i < audioBlock; ++i)
                buffer.setSample (blocks % 2, i, 0.25f);
            processor.processBlock (buffer, midi);
            for (int channel = 0; channel < 2; ++channel)
                if (! std::isfinite (buffer.getMagnitude (channel, 0, audioBlock)))
                    audioFault = "block " + juce::String (blocks.load()) + " put out a non-finite sample";
        }
    });

    std::atomic<int> saves { 0 };
    juce::String stateFault;
    std::thread stateThread ([&]
    {
        for (; ! stop && saves < maxBackgroundIterations && stateFault.isEmpty(); ++saves)
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            stateFault = findSavedStateFault (block, processor);
        }
    });

    // This thread is the message thread: the user switches A/B, copies, edits, undoes and
    // loads presets, which name themselves in the state.
    int rounds = 0;
    const auto overlapped = [&] { return saves >= minOverlapping && blocks >= minOverlapping; };
    for (; (rounds < minRounds || ! overlapped()) && rounds < maxRounds && inTime(); ++rounds)
    {
        processor.abCompare.select (rounds % 2 == 0 ? 1 : 0);
        auto& parameters = processor.getParameters();
        setInGesture (*parameters[0], (float) (rounds % 20) * 0.05f);
        setInGesture (*parameters[rounds % 40], (float) (rounds % 10) * 0.1f);
        if (rounds % 7 == 0)
            processor.abCompare.copyToOther();
        if (rounds % 5 == 0)
            processor.undo();
        if (rounds % 11 == 0)
            processor.redo();
        processor.setUiScale (1.0f + 0.01f * (float) (rounds % 50));
        for (int load = 0; rounds % 3 == 0 && load < 8; ++load)
            load % 2 == 0 ? processor.presetManager.loadInitPreset() : processor.presetManager.loadDefaultPreset();
    }
    stop = true;
    audioThread.join();
    stateThread.join();

    EXPECT_EQ (stateFault, "") << "after " << saves << " saves and " << rounds << " rounds of edits";
    EXPECT_EQ (audioFault, "");
    EXPECT_TRUE (overlapped()) << saves << " saves and " << blocks << " blocks during " << rounds << " rounds of edits";

    juce::MemoryBlock final;
    processor.getStateInformation (final);
    EXPECT_EQ (findSavedStateFault (final, processor), "");
    EXPECT_EQ (kalvo::checks::findRoundTripDifference (processor), "") << "the state left behind reloads unchanged";
}
}

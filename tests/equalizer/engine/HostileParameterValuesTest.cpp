// Every parameter given a value no host should send (no number, infinite, out of range), as
// automation on another thread or from the host on the message thread, with the editor open:
// nothing hangs, the audio stays finite, saved state, preset and A/B slots hold numbers only,
// and each parameter ends at a defined value.
#include "equalizer/engine/QuirnProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace quirn
{
namespace
{
// One hostile input: the same value is sent to every parameter, either raw from a spawned thread
// or through the host notification path on the calling thread.
struct HostileCase
{
    const char* name;
    float value;
    // True sets each value directly and then tells its listeners, on a separate thread as
    // automation would. False calls setValueNotifyingHost on the test's own thread.
    bool fromAudioThread;
};

// The first "value" attribute anywhere below the element that is not a plain number, or "".
juce::String firstValueThatIsNoNumber (const juce::XmlElement& element)
{
    const auto text = element.getStringAttribute ("value");
    // A value counts as no number when it is empty or holds any character outside the digits,
    // point, signs and e. Text such as nan or inf is therefore caught, while a malformed string
    // made only of those characters passes.
    if (element.hasAttribute ("value") && (text.isEmpty() || ! text.containsOnly ("0123456789.-+e")))
        return element.getTagName() + " " + element.getStringAttribute ("id") + "=" + text;
    // The search is depth first: children are tried in order, and the first non-empty result wins.
    for (auto* child : element.getChildIterator())
        if (const auto found = firstValueThatIsNoNumber (*child); found.isNotEmpty())
            return found;
    return {};
}

class HostileParameterValues : public ::testing::TestWithParam<HostileCase>
{
protected:
    void SetUp() override
    {
        // The processor is prepared for 512-sample blocks at 48 kHz, the size firstNonFiniteSample
        // feeds it.
        processor.prepareToPlay (48000.0, 512);
        editor.reset (processor.createEditor());
        // Every parameter but the bypass starts at a legal value away from its default, so that
        // "its last number" is told apart.
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); parameter != processor.getBypassParameter())
                ranged->setValueNotifyingHost (ranged->convertTo0to1 (ranged->convertFrom0to1 (0.7f)));
        // Lets the message thread handle what these changes queued before the starting values are
        // recorded.
        settle();
        // before holds each parameter's normalised value by index. The NaN case compares each
        // parameter's final value against it.
        for (auto* parameter : processor.getParameters())
            before.push_back (parameter->getValue());
    }

    void TearDown() override { editor.reset(); }

    void setEveryParameter (float value, bool fromAudioThread)
    {
        const auto set = [this, value, fromAudioThread]
        {
            for (auto* parameter : processor.getParameters())
            {
                if (fromAudioThread)
                {
                    // setValue stores the value with no host callback. The listener message is
                    // sent by hand so that listeners still hear of it.
                    parameter->setValue (value);
                    parameter->sendValueChangedMessageToListeners (value);
                }
                else
                {
                    parameter->setValueNotifyingHost (value);
                }
            }
        };
        // Joining at once means the values are in place when the test goes on, but the message
        // thread has not yet run.
        if (fromAudioThread)
            std::thread (set).join();
        else
            set();
    }

    // Runs the message thread's dispatch loop for 250 ms, so that updates queued on that thread
    // get their chance to run.
    static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (250); }

    // Feeds four 512-sample blocks of a 0.5-peak sine through the processor, with channel 1
    // shifted by one radian. Returns where the first NaN or infinity appears, or an empty string
    // when all 2048 samples per channel are finite.
    juce::String firstNonFiniteSample()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 4; ++block)
        {
            // The buffer is refilled every block because processBlock overwrites it in place.
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (channel, i, 0.5f * std::sin (0.05f * (float) i + (float) channel));
            processor.processBlock (buffer, midi);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 512; ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                        return "block " + juce::String (block) + " channel " + juce::String (channel) + " sample " + juce::String (i);
        }
        return {};
    }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    juce::String firstSavedValueThatIsNoNumber()
    {
        const auto block = save();
        const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        // A null parse is returned as text, so the comparison against an empty string fails with a
        // reason.
        return xml == nullptr ? "no state saved" : firstValueThatIsNoNumber (*xml);
    }

    juce::String firstSnapshotValueThatIsNoNumber (const juce::ValueTree& snapshot)
    {
        const auto xml = snapshot.createXml();
        return xml == nullptr ? "no snapshot" : firstValueThatIsNoNumber (*xml);
    }

    QuirnProcessor processor;
    // Held here so that TearDown can destroy it while the processor still lives.
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::vector<float> before;
};

TEST_P (HostileParameterValues, LeaveEveryPartOfTheProductSound)
{
    const auto& c = GetParam();
    setEveryParameter (c.value, c.fromAudioThread);

    // At once, before the message thread has seen the values.
    EXPECT_EQ (firstNonFiniteSample(), "") << c.name << ": the audio stays finite";
    // The preset is saved before settle, so it captures the parameters as they stand before the
    // message thread has reacted.
    EXPECT_TRUE (processor.presetManager.saveUserPreset ("Hostile", {})) << c.name;
    const auto presetFolder = processor.presetManager.getPresetsFolder();
    // Reads the saved preset back as XML from the file named after the preset.
    const auto presetXml = juce::parseXML (presetFolder.getChildFile ("Hostile.kalvopreset"));
    EXPECT_EQ (presetXml == nullptr ? juce::String ("no preset file") : firstValueThatIsNoNumber (*presetXml), "")
        << c.name << ": the preset holds numbers only";
    EXPECT_EQ (firstSavedValueThatIsNoNumber(), "") << c.name << ": the saved state holds numbers only";

    // From here on the message thread has run. Every parameter must hold a finite normalised value
    // whose real value lies within its range.
    settle();
    for (int index = 0; index < processor.getParameters().size(); ++index)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
        const auto value = parameter->getValue();
        const auto& range = parameter->getNormalisableRange();
        const auto real = parameter->convertFrom0to1 (value);
        EXPECT_TRUE (std::isfinite (value) && real >= range.start && real <= range.end)
            << c.name << ": " << parameter->paramID << " ends at " << value;
        if (std::isnan (c.value))
        {
            // Where the range's own conversion gives a number (a choice's first item, the
            // shortest time) the parameter takes it; elsewhere it returns to its last number.
            const auto converted = parameter->convertTo0to1 (parameter->convertFrom0to1 (c.value));
            // EXPECT_FLOAT_EQ allows four ulps, so a value that went through the range's round
            // trip still matches.
            EXPECT_FLOAT_EQ (value, std::isfinite (converted) ? converted : before[(size_t) index])
                << c.name << ": " << parameter->paramID << " ends at a defined value";
        }
    }

    // Selecting slot 1 and then reading slot 0 checks the A snapshot as it stands after the
    // switch.
    processor.abCompare.select (1);
    EXPECT_EQ (firstSnapshotValueThatIsNoNumber (processor.abCompare.getSlot (0)), "") << c.name << ": the A slot holds numbers only";
    // Paints the whole editor into an image. An invalid image means painting failed on the settled
    // values.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    EXPECT_TRUE (image.isValid()) << c.name << ": the editor paints";
    EXPECT_EQ (firstNonFiniteSample(), "") << c.name << ": the audio stays finite once settled";

    // The settled state goes through a full round trip (save, check, restore, settle, save again),
    // so any value that turns into no number on reload is caught.
    const auto state = save();
    EXPECT_EQ (firstSavedValueThatIsNoNumber(), "") << c.name << ": the settled state holds numbers only";
    processor.setStateInformation (state.getData(), (int) state.getSize());
    settle();
    EXPECT_EQ (firstSavedValueThatIsNoNumber(), "") << c.name << ": the restored state holds numbers only";
    // Switching back to slot 0 and reading slot 1 checks the B snapshot the same way.
    processor.abCompare.select (0);
    EXPECT_EQ (firstSnapshotValueThatIsNoNumber (processor.abCompare.getSlot (1)), "") << c.name << ": the B slot holds numbers only";
    EXPECT_EQ (firstNonFiniteSample(), "") << c.name << ": the audio stays finite after the restore";
    editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    // Removes the presets folder so that the saved Hostile preset does not carry into the next
    // case.
    presetFolder.deleteRecursively();
}

constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
constexpr auto inf = std::numeric_limits<float>::infinity();

// Ten cases: NaN, plus and minus infinity, and the out-of-range values 2 and -1, each sent once as
// automation and once from the host. The name lambda strips spaces so each case name forms a valid
// test name.
INSTANTIATE_TEST_SUITE_P (
    EveryParameter, HostileParameterValues,
    ::testing::Values (HostileCase { "NaN from automation", nan, true }, HostileCase { "plus infinity from automation", inf, true },
                       HostileCase { "minus infinity from automation", -inf, true }, HostileCase { "2 from automation", 2.0f, true },
                       HostileCase { "minus 1 from automation", -1.0f, true }, HostileCase { "NaN from the host", nan, false },
                       HostileCase { "plus infinity from the host", inf, false },
                       HostileCase { "minus infinity from the host", -inf, false }, HostileCase { "2 from the host", 2.0f, false },
                       HostileCase { "minus 1 from the host", -1.0f, false }),
    [] (const auto& row) { return juce::String (row.param.name).removeCharacters (" ").toStdString(); });
} // namespace
} // namespace quirn

/*
 * Builds the plugin's parameter layout: one group of band parameters per slot, then the global
 * output, gain scale and auto gain parameters. Small factories make the band parameters with
 * version-1 IDs and their text rules, and band times get a range whose zero position means Auto.
 * The name lists made here also back the choice parameters, so a choice's index picks from the
 * list in its order.
 */
#include "ParameterLayout.h"

#include "BandParameters.h"
#include "CountedSwitch.h"
#include "framework/processor/ParameterFactories.h"
#include "framework/processor/TextRules.h"

#include <cmath>

namespace quirn
{
const juce::String outputId ("output");
const juce::String gainScaleId ("gainScale");
const juce::String autoGainId ("autoGain");

namespace
{
// Turns each slope into a choice name, e.g. 6 becomes "6 dB/oct", keeping the given order as the
// choice order.
juce::StringArray slopeList (std::initializer_list<int> decibelsPerOctave)
{
    juce::StringArray names;
    for (auto slope : decibelsPerOctave)
        names.add (juce::String (slope) + " dB/oct");
    return names;
}

juce::StringArray ratioNames()
{
    juce::StringArray names;
    // Each ratio becomes one choice, so the "ratio" default index 1 picks 2.0.
    for (auto ratio : { 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 6.0f, 8.0f })
        names.add (kalvo::formatRatio (ratio));
    return names;
}

// Q below 1 gets three decimals and Q from 1 up gets two, e.g. 0.707 shows as "0.707" and 2.5 as
// "2.50".
juce::String qValueToText (float q, int) { return juce::String (q, q < 1.0f ? 3 : 2); }

// A time in ms whose range starts at 0, the Auto position; every other position lies
// between minTime and maxTime on a log scale, so a real time never lands on Auto.
std::unique_ptr<juce::AudioParameterFloat> timeOrAuto (const juce::String& id, const juce::String& name,
                                                       float minTime, float maxTime)
{
    // The conversions ignore the range start, which is 0, and work from minTime and end instead:
    // proportion 0 is Auto, and any higher proportion p gives minTime (end/minTime)^p, e.g. attack
    // (1 to 200 ms) at p = 0.5 is about 14.1 ms.
    juce::NormalisableRange<float> range {
        0.0f, maxTime,
        [minTime] (float, float end, float proportion)
        { return proportion <= 0.0f ? 0.0f : minTime * std::pow (end / minTime, proportion); },
        [minTime] (float, float end, float value)
        {
            if (value < minTime)
                return 0.0f;
            // A time at minTime would map to proportion 0, which means Auto, so the proportion is
            // held at least 1e-6.
            return juce::jmax (0.000001f, std::log (juce::jmin (value, end) / minTime) / std::log (end / minTime));
        },
        [minTime] (float, float end, float value)
        {
            // Snapping leaves only 0 or values from minTime to end, e.g. for release (minTime 10
            // ms) 4 ms goes to Auto and 7 ms goes to 10 ms, so the 0.5 threshold in the text
            // function separates Auto from every real time.
            if (value < minTime * 0.5f)
                return 0.0f;
            return value < minTime ? minTime : juce::jmin (value, end);
        }
    };
    auto attributes = juce::AudioParameterFloatAttributes()
                          .withStringFromValueFunction ([] (float value, int)
                                                        { return value < 0.5f ? juce::String ("Auto") : kalvo::formatTime (value); })
                          .withValueFromStringFunction ([] (const juce::String& text)
                                                        {
                                                            const auto trimmed = text.trim();
                                                            // Empty text or text starting with "a" in any case,
                                                            // such as "Auto", parses as 0.
                                                            if (trimmed.isEmpty() || trimmed.startsWithIgnoreCase ("a"))
                                                                return 0.0f;
                                                            return kalvo::parseTime (trimmed);
                                                        });
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, range, 0.0f, attributes);
}

std::unique_ptr<juce::AudioParameterFloat> qParameter (const juce::String& id, const juce::String& name)
{
    auto attributes = juce::AudioParameterFloatAttributes()
                          .withStringFromValueFunction (qValueToText)
                          .withValueFromStringFunction (kalvo::parseNumber);
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name,
                                                        kalvo::params::logRange (0.025f, 40.0f), 1.0f, attributes);
}

std::unique_ptr<juce::AudioParameterBool> switchParameter (const juce::String& id, const juce::String& name)
{
    // Built as a CountedSwitch so that the processor can count changes of each band's on and byp
    // switches.
    return std::make_unique<CountedSwitch> (juce::ParameterID { id, 1 }, name, false);
}

std::unique_ptr<juce::AudioParameterChoice> choiceParameter (const juce::String& id, const juce::String& name,
                                                             const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name, choices, defaultIndex);
}

// Spreads the default frequencies evenly on a log scale from 40 Hz at slot 0 to 16 kHz at slot 15
// (40 times 400); slot 5 gets about 295 Hz.
float defaultFrequency (int slot) { return 40.0f * std::pow (400.0f, (float) slot / 15.0f); }

std::unique_ptr<juce::AudioProcessorParameterGroup> makeBandGroup (int slot)
{
    const auto number = juce::String (slot + 1);
    const auto prefix = "Band " + number + " ";
    // Each ID is built from the slot and a suffix by bandParameterId, and the processor finds
    // parameters by the same IDs.
    const auto id = [slot] (const char* suffix) { return bandParameterId (slot, suffix); };

    // The group ID is "band" plus the one-based number, so slot 0 gives "band1", and "|" separates
    // group names.
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("band" + number, "Band " + number, "|");
    group->addChild (switchParameter (id ("on"), prefix + "On"));
    group->addChild (choiceParameter (id ("type"), prefix + "Type", bandTypeNames(), 0));
    group->addChild (kalvo::params::frequency (id ("freq"), prefix + "Frequency", 10.0f, 30000.0f, defaultFrequency (slot)));
    group->addChild (kalvo::params::decibels (id ("gain"), prefix + "Gain", -30.0f, 30.0f, 0.0f, 0.0f));
    group->addChild (qParameter (id ("q"), prefix + "Q"));
    // Default index 1 is "12 dB/oct" in slopeNames.
    group->addChild (choiceParameter (id ("slope"), prefix + "Slope", slopeNames(), 1));
    group->addChild (choiceParameter (id ("stereo"), prefix + "Stereo", { "Stereo", "Left", "Right", "Mid", "Side" }, 0));
    group->addChild (kalvo::params::decibels (id ("dyn"), prefix + "Dynamic Range", -24.0f, 24.0f, 0.0f, 0.0f));
    group->addChild (kalvo::params::decibels (id ("thr"), prefix + "Threshold", -60.0f, 0.0f, -30.0f, 0.0f));
    group->addChild (switchParameter (id ("byp"), prefix + "Bypass"));
    group->addChild (choiceParameter (id ("ratio"), prefix + "Dynamic Ratio", ratioNames(), 1));
    group->addChild (choiceParameter (id ("dmode"), prefix + "Dynamic Mode", { "Above", "Below" }, 0));
    group->addChild (timeOrAuto (id ("att"), prefix + "Dynamic Attack", 1.0f, 200.0f));
    group->addChild (timeOrAuto (id ("rel"), prefix + "Dynamic Release", 10.0f, 2000.0f));
    // Default index 0 is "12 dB/oct" in bellSlopeNames.
    group->addChild (choiceParameter (id ("bslope"), prefix + "Bell Slope", bellSlopeNames(), 0));
    return group;
}
}

juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Band groups go first, and the global parameters follow them.
    for (int slot = 0; slot < numBands; ++slot)
        layout.add (makeBandGroup (slot));

    layout.add (kalvo::params::decibels (outputId, "Output", -24.0f, 24.0f, 0.0f, 0.0f));
    layout.add (kalvo::params::percent (gainScaleId, "Gain Scale", 0.0f, 200.0f, 100.0f));
    layout.add (switchParameter (autoGainId, "Auto Gain"));
    return layout;
}

juce::StringArray bandTypeNames()
{
    // The index of each name is the "type" value it stands for, so reordering would change what
    // saved values mean.
    return { "Bell", "Low Shelf", "High Shelf", "Low Cut", "High Cut", "Notch", "Band Pass", "Tilt Shelf" };
}

juce::StringArray slopeNames() { return slopeList ({ 6, 12, 18, 24, 30, 36, 48, 72, 96 }); }

juce::StringArray bellSlopeNames() { return slopeList ({ 12, 24, 36, 48, 72 }); }
}

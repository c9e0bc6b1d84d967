/*
 * Checks a prepared processor against three invariants and reports the first breach as readable
 * text. Every parameter's normalised value, and for ranged parameters its real value, must be
 * finite and in range. Four blocks of a sine signal must produce only finite samples. Saving,
 * loading and saving again must give equivalent XML. An empty string means every check passed;
 * findStateInvariantViolation runs them in that order, so the round trip saves a state that has
 * already processed audio.
 */
#include "support/StateInvariants.h"

namespace kalvo::checks
{
namespace
{
juce::String describe (const juce::AudioProcessorParameter& parameter)
{
    // Parameters with an ID are named by it; others fall back to their index.
    if (auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (&parameter))
        return "parameter \"" + withId->paramID + "\"";
    return "parameter #" + juce::String (parameter.getParameterIndex());
}

std::unique_ptr<juce::XmlElement> savedXml (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    // Null when the block is not XML in the host block form; callers turn that into a message.
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}
}

juce::String findParameterOutsideRange (const juce::AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        // getValue is normalised, so NaN or anything outside 0..1 is caught before converting.
        const auto normalised = parameter->getValue();
        if (! std::isfinite (normalised) || normalised < 0.0f || normalised > 1.0f)
            return describe (*parameter) + " has normalised value " + juce::String (normalised);

        if (auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
        {
            const auto& range = ranged->getNormalisableRange();
            // Mapped through the parameter's own range, so a skewed range is checked against its
            // real end points.
            const auto real = ranged->convertFrom0to1 (normalised);
            if (! std::isfinite (real) || real < range.start || real > range.end)
                return describe (*parameter) + " has value " + juce::String (real) + " outside "
                       + juce::String (range.start) + ".." + juce::String (range.end);
        }
    }
    return {};
}

juce::String findRoundTripDifference (juce::AudioProcessor& processor)
{
    juce::MemoryBlock first;
    processor.getStateInformation (first);
    // An empty save cannot parse as XML, so it takes its own path: load nothing and expect nothing
    // back.
    if (first.isEmpty())
    {
        // A processor without state must stay without state.
        processor.setStateInformation (first.getData(), 0);
        juce::MemoryBlock second;
        processor.getStateInformation (second);
        return second.isEmpty() ? juce::String() : "a processor that saved nothing saved something after reloading";
    }

    const auto firstXml = juce::AudioProcessor::getXmlFromBinary (first.getData(), (int) first.getSize());
    if (firstXml == nullptr)
        return "the saved state is not XML in the host block form";

    // Loads the very block just saved, so any change in the second save comes from loading it.
    processor.setStateInformation (first.getData(), (int) first.getSize());
    const auto secondXml = savedXml (processor);
    if (secondXml == nullptr)
        return "the state saved after reloading is not XML in the host block form";
    // With false, attribute order counts too, so a reordered but otherwise equal save is reported.
    if (! firstXml->isEquivalentTo (secondXml.get(), false))
        return "reloading a saved state changed it:\n" + firstXml->toString() + "\nbecame\n" + secondXml->toString();
    return {};
}

juce::String findNonFiniteOutput (juce::AudioProcessor& processor, int blockSize)
{
    // One buffer of the larger channel count, since processBlock works in place on input and
    // output.
    const auto channels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;

    // Four blocks, so output that turns non-finite only after earlier blocks is caught as well.
    for (int block = 0; block < 4; ++block)
    {
        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (channel, i, 0.5f * std::sin (0.05f * (float) (block * blockSize + i) * (float) (channel + 1)));

        // The input is refilled before every block, because processBlock overwrites the buffer;
        // midi stays empty.
        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < blockSize; ++i)
                if (! std::isfinite (buffer.getSample (channel, i)))
                    return "output sample " + juce::String (i) + " of channel " + juce::String (channel) + " in block "
                           + juce::String (block) + " is " + juce::String (buffer.getSample (channel, i));
    }
    return {};
}

juce::String findStateInvariantViolation (juce::AudioProcessor& processor, int blockSize)
{
    // The parameter check comes first and the round trip last; the first non-empty message is
    // returned.
    if (auto outside = findParameterOutsideRange (processor); outside.isNotEmpty())
        return outside;
    if (auto output = findNonFiniteOutput (processor, blockSize); output.isNotEmpty())
        return output;
    return findRoundTripDifference (processor);
}
}

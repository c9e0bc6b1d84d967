#pragma once

#include "framework/processor/KalvoProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace kalvo::testing
{
/** The sample rate the framework's tests run the test product at. */
constexpr double rate = 48000.0;

/** A product with a known gain, a latency it can change and hooks that count their calls. */
class TestProduct final : public KalvoProcessor
{
public:
    explicit TestProduct (BusOptions options = {})
        : KalvoProcessor (makeLayout(), "Test", {}, options)
    {
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        for (int i = 1; i <= 40; ++i)
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "p" + juce::String (i), 1 },
                                                                     "P" + juce::String (i),
                                                                     juce::NormalisableRange<float> (-10.0f, 10.0f), 0.0f));
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode",
                                                                  juce::StringArray { "A", "B", "C" }, 0));
        return layout;
    }

    void prepareEffect (double, int) override { ++prepareCalls; }
    void processEffect (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>* sidechain) override
    {
        ++processCalls;
        sawRestart = wetRestartPending;
        sawSidechain = sidechain != nullptr;
        buffer.applyGain (gain);
        if (latencyToReport >= 0)
            effectLatency = latencyToReport;
    }
    void resetEffect() override { ++resetCalls; }
    bool provideDrySignal (juce::AudioBuffer<float>& dry, int numChannels, int numSamples) override
    {
        if (! provideSilentDry)
            return false;
        for (int ch = 0; ch < numChannels; ++ch)
            dry.clear (ch, 0, numSamples);
        return true;
    }
    void processEffectBypassed (juce::AudioBuffer<float>&) override { ++bypassedCalls; }
    void upgradeState (juce::ValueTree&, int fromVersion) override { upgradeCalls.add (fromVersion); }
    int getEffectLatency() const override { return latencyToReport; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    /** Wet gain applied by processEffect. */
    float gain = 2.0f;
    /** Latency the product reports; -1 = none. */
    int latencyToReport = -1;
    /** provideDrySignal hands over a silent dry signal of its own. */
    bool provideSilentDry = false;

    int prepareCalls = 0, processCalls = 0, resetCalls = 0, bypassedCalls = 0;
    bool sawRestart = false, sawSidechain = false;
    juce::Array<int> upgradeCalls;
};

/** Sets every sample of the buffer to value. */
inline void fill (juce::AudioBuffer<float>& buffer, float value)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, buffer.getNumSamples());
}

/** Runs one block of numSamples constant input through the processor and returns the output. */
inline juce::AudioBuffer<float> processConstant (KalvoProcessor& processor, float value, int numSamples, int numChannels = 2)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    fill (buffer, value);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    return buffer;
}

/** Switches the framework's bypass the way the host does, without a gesture. */
inline void setBypass (KalvoProcessor& processor, bool on)
{
    processor.bypassParameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
}
}

/*
 * Checks the hosted plug-in's audio path through a VST3 host. It covers which bus layouts are
 * accepted, and shows that with its defaults the plug-in passes a sine test signal through block
 * after block within 1e-6. It also shows that NaN or infinite samples come out as zeros while
 * every other sample stays finite. Each test creates its own instance through
 * hosted::createInstance and prepares it at 48 kHz with 512-sample blocks before processing.
 */
#include "HostedModule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Builds a layout of exactly one input bus and one output bus, which is all the cases below ask
// about.
juce::AudioProcessor::BusesLayout layoutOf (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

struct LayoutCase
{
    const char* name;
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
    bool supported;
};

// Only layouts whose input and output channel sets match are expected to pass; the row name tags
// each failing expectation.
TEST (HostedAudio, AcceptsMatchingStereoOrMonoBusesOnly)
{
    auto instance = hosted::createInstance();
    ASSERT_NE (instance, nullptr);
    const LayoutCase cases[] = {
        { "stereo in, stereo out", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
        { "mono in, mono out", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), true },
        { "mono in, stereo out", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), false },
        { "stereo in, mono out", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false },
    };
    for (const auto& row : cases)
        EXPECT_EQ (instance->checkBusesLayoutSupported (layoutOf (row.input, row.output)), row.supported) << row.name;
}

// A two-channel test signal: a sine on the left, a quieter one of another pitch on the right.
void fillWithSines (juce::AudioBuffer<float>& buffer, int startSample)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // The phase comes from the absolute sample position, startSample + i, at 48 kHz, so
        // consecutive blocks join without a jump: block 1 starts at sample 512, t = 512 / 48000 ≈
        // 0.0107 s.
        const auto t = (double) (startSample + i) / 48000.0;
        buffer.setSample (0, i, (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * 440.0 * t)));
        // A mono buffer gets only the 440 Hz sine on its single channel.
        if (buffer.getNumChannels() > 1)
            buffer.setSample (1, i, (float) (0.25 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t)));
    }
}

// Channel and sample counts come from a alone, so b must be at least as large; the result is the
// peak absolute sample difference, 0 for identical buffers.
float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return largest;
}

struct AudioCase
{
    const char* name;
    juce::AudioChannelSet channels;
};

TEST (HostedAudio, PassesAudioUnchangedWithEveryBandOff)
{
    const AudioCase cases[] = { { "stereo", juce::AudioChannelSet::stereo() }, { "mono", juce::AudioChannelSet::mono() } };
    for (const auto& row : cases)
    {
        // A fresh instance per layout, so the mono run inherits neither the stereo layout nor any
        // filter state left by the stereo blocks.
        auto instance = hosted::createInstance();
        ASSERT_NE (instance, nullptr);
        ASSERT_TRUE (instance->setBusesLayout (layoutOf (row.channels, row.channels))) << row.name;
        instance->prepareToPlay (48000.0, 512);

        const auto channels = row.channels.size();
        juce::AudioBuffer<float> block (channels, 512), input (channels, 512);
        juce::MidiBuffer midi;
        // Eight consecutive blocks, 4096 samples with continuous phase; the input is copied first
        // because processBlock works in place and the copy is the reference to compare against.
        for (int blockIndex = 0; blockIndex < 8; ++blockIndex)
        {
            fillWithSines (input, blockIndex * 512);
            block.makeCopyOf (input);
            instance->processBlock (block, midi);
            EXPECT_LT (largestDifference (block, input), 1.0e-6f) << row.name << " block " << blockIndex;
        }
        instance->releaseResources();
    }
}

TEST (HostedAudio, ReplacesNonFiniteInputBySilence)
{
    auto instance = hosted::createInstance();
    ASSERT_NE (instance, nullptr);
    // Processes with the instance's default layout, so the buffer has two channels.
    instance->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> block (2, 512);
    fillWithSines (block, 0);
    // The NaN at sample 100 on the left and the infinity at sample 200 on the right are the only
    // non-finite inputs; afterwards every sample must be finite and those two exactly zero.
    block.setSample (0, 100, std::numeric_limits<float>::quiet_NaN());
    block.setSample (1, 200, std::numeric_limits<float>::infinity());
    juce::MidiBuffer midi;
    instance->processBlock (block, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < block.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (block.getSample (ch, i))) << "channel " << ch << " sample " << i;
    EXPECT_EQ (block.getSample (0, 100), 0.0f);
    EXPECT_EQ (block.getSample (1, 200), 0.0f);
    instance->releaseResources();
}
}

#include "HostedModule.h"

#include <gtest/gtest.h>

namespace
{
struct Setting
{
    int index;
    float normalisedValue;
};

// One setting of each kind: switches, choices, log and linear ranges, a time, a global.
const Setting settings[] = {
    { 0, 1.0f },    // Band 1 On
    { 1, 3.0f / 7.0f }, // Band 1 Type: Low Cut
    { 2, 0.25f },   // Band 1 Frequency
    { 3, 0.8f },    // Band 1 Gain
    { 27, 0.3f },   // Band 2 Dynamic Attack
    { 231, 1.0f },  // Band 16 Stereo: Side
    { 240, 0.4f },  // Output
    { 241, 0.75f }, // Gain Scale
    { 242, 1.0f },  // Auto Gain
};

void processOneBlock (juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    juce::MidiBuffer midi;
    instance.processBlock (block, midi);
}

TEST (HostedState, RestoresEveryParameterInAFreshInstance)
{
    auto original = hosted::createInstance();
    ASSERT_NE (original, nullptr);
    original->prepareToPlay (48000.0, 512);
    for (const auto& setting : settings)
        original->getParameters()[setting.index]->setValue (setting.normalisedValue);
    processOneBlock (*original); // the host hands parameter changes over with the next block

    juce::MemoryBlock state;
    original->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto restored = hosted::createInstance();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());

    const auto& before = original->getParameters();
    const auto& after = restored->getParameters();
    ASSERT_EQ (after.size(), before.size());
    for (int index = 0; index < before.size(); ++index)
        EXPECT_NEAR (after[index]->getValue(), before[index]->getValue(), 1.0e-6f)
            << before[index]->getName (100) << " after the state round trip";
    for (const auto& setting : settings)
        EXPECT_NEAR (after[setting.index]->getValue(), setting.normalisedValue, 1.0e-6f)
            << after[setting.index]->getName (100) << " keeps the value set before saving";
}
}

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

TEST (HostedModule, LoadsThroughVst3Hosting)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, QUIRN_BUNDLE_PATH);
    ASSERT_EQ (found.size(), 1);
    EXPECT_EQ (found[0]->name, "Corvel Equalizer");
    EXPECT_EQ (found[0]->manufacturerName, "Tovaran");
    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;
}

/*
 * Builds the plugin through its factory function and checks the name the processor reports.
 */
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();
TEST (Smoke, Creates) { std::unique_ptr<juce::AudioProcessor> p (createPluginFilter()); EXPECT_EQ (p->getName(), "Corvel Equalizer"); }

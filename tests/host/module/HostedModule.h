#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The built bundle as a VST3 host finds and instantiates it.
namespace hosted
{
/** The bundle's single plug-in description, scanned once per run. */
const juce::PluginDescription& description();

/** A fresh instance of the plug-in at 48 kHz with 512-sample blocks; null when loading fails. */
std::unique_ptr<juce::AudioPluginInstance> createInstance();
}

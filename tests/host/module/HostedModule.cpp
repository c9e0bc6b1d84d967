/*
 * Loads the built VST3 bundle at QUIRN_BUNDLE_PATH through one shared VST3PluginFormat.
 * description() scans the bundle once and caches the result, and createInstance() instantiates
 * from that description at 48 kHz with 512-sample blocks.
 */
#include "HostedModule.h"

namespace hosted
{
namespace
{
juce::VST3PluginFormat& format()
{
    static juce::VST3PluginFormat vst3;
    return vst3;
}
}

const juce::PluginDescription& description()
{
    static const juce::PluginDescription scanned = []
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format().findAllTypesForFile (found, QUIRN_BUNDLE_PATH);
        // Any count other than exactly one type leaves a default-constructed description, whose
        // empty format name the module test catches.
        return found.size() == 1 ? *found[0] : juce::PluginDescription();
    }();
    return scanned;
}

std::unique_ptr<juce::AudioPluginInstance> createInstance()
{
    juce::String error;
    return format().createInstanceFromDescription (description(), 48000.0, 512, error);
}
}

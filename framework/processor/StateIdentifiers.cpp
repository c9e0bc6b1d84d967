/*
 * Defines the tree types, property names and IDs shared by saved state, snapshots and A/B compare.
 * pluginVersion is taken from the build's JUCE plug-in version macro.
 */
#include "StateIdentifiers.h"

namespace kalvo::ids
{
const juce::Identifier stateType ("KALVO_STATE");
const juce::Identifier abCompareType ("AB_COMPARE");
const juce::Identifier activeProperty ("active");
const juce::String bypassId ("bypass");
const juce::Identifier idProperty ("id");
const juce::Identifier paramType ("PARAM");
const juce::Identifier presetNameProperty ("presetName");
const juce::Identifier savedByProperty ("savedBy");
const juce::Identifier snapshotType ("SNAPSHOT");
const juce::Identifier stateVersionProperty ("stateVersion");
const juce::Identifier uiScaleProperty ("uiScale");
const juce::Identifier valueProperty ("value");
const juce::String pluginVersion (JucePlugin_VersionString);
}

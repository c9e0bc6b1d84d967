#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace kalvo::ids
{
/** Type of the live parameter tree and of the saved plug-in state: "KALVO_STATE". */
extern const juce::Identifier stateType;
/** Type of the A/B child of the saved state: "AB_COMPARE". */
extern const juce::Identifier abCompareType;
/** Property of "AB_COMPARE": the active slot, 0 = A, 1 = B. */
extern const juce::Identifier activeProperty;
/** ID of the framework's bypass parameter: "bypass". */
extern const juce::String bypassId;
/** PARAM property holding the parameter ID: "id". */
extern const juce::Identifier idProperty;
/** Type of one parameter's child: "PARAM". */
extern const juce::Identifier paramType;
/** Root property: name of the loaded preset ("Default" when absent). */
extern const juce::Identifier presetNameProperty;
/** Property: version of the plug-in that wrote a state or preset file. */
extern const juce::Identifier savedByProperty;
/** Root type of a snapshot (preset files, A/B slots): "SNAPSHOT". */
extern const juce::Identifier snapshotType;
/** Property of the saved state: its format version. */
extern const juce::Identifier stateVersionProperty;
/** Root property: the editor's scale factor (1.0 when absent). */
extern const juce::Identifier uiScaleProperty;
/** PARAM property holding the real (not normalised) value: "value". */
extern const juce::Identifier valueProperty;

/** Current format version of the saved state. */
constexpr int currentStateVersion = 1;
/** The plug-in version written as "savedBy" (the build's version, "1.0.12"). */
extern const juce::String pluginVersion;
}

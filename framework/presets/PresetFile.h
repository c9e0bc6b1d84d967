#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

namespace kalvo
{

// What the framework takes from a preset file: its parameter values and description.
struct PresetFileContent
{
    juce::ValueTree snapshot; // "SNAPSHOT" with one PARAM {"id", "value"} per usable entry, in file order
    juce::String description;
};

// Reads a preset file. Nothing for a file that is not a small regular file of
// well-formed, shallow XML; PARAM elements without an ID or a finite numeric value are
// left out, and values are taken as written (the parameters clamp them).
std::optional<PresetFileContent> readPresetFile (const juce::File& file);

// Writes a snapshot tree, with the root attributes it carries, as a preset file. The
// file is replaced in one step; anything there that is not a regular file is left
// alone and the write fails.
bool writePresetFile (const juce::File& file, const juce::ValueTree& snapshot);

} // namespace kalvo

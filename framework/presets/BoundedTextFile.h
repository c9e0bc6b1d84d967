#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace kalvo
{

// Reads a text file of at most maximumBytes. Anything that is not a regular file (a
// folder, a device, a pipe, a dangling or looping link) or is larger gives nothing, so a
// hostile file can neither block the reader nor make it swallow gigabytes.
std::optional<juce::String> readBoundedTextFile (const juce::File& file, juce::int64 maximumBytes);

// Whether the path names a regular file, following links (a link loop is not one).
bool isRegularFile (const juce::File& file);

} // namespace kalvo

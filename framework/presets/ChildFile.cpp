/*
 * Joins a folder path and a name by plain string concatenation with one separator, so the name is
 * never interpreted as path syntax.
 */
#include "framework/presets/ChildFile.h"

namespace kalvo
{

juce::File childFileNamed (const juce::File& folder, const juce::String& fileName)
{
    const auto separator = juce::File::getSeparatorString();
    // Trailing separators are trimmed first so that "a/" and "x" give "a/x" rather than "a//x".
    return juce::File (folder.getFullPathName().trimCharactersAtEnd (separator) + separator + fileName);
}

} // namespace kalvo

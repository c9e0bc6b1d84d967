/*
 * Decides whether a path is a regular file by asking std::filesystem, following links. Reads such
 * a file as text only when its size stays within a limit, both before opening and during the read.
 */
#include "framework/presets/BoundedTextFile.h"

#include <filesystem>

namespace kalvo
{
namespace
{
std::filesystem::path nativePath (const juce::File& file)
{
    // u8path reads the UTF-8 string from JUCE as UTF-8, so non-ASCII names reach the filesystem
    // unchanged.
    return std::filesystem::u8path (file.getFullPathName().toStdString());
}
} // namespace

bool isRegularFile (const juce::File& file)
{
    // A default-constructed File has an empty path, which is rejected without asking the
    // filesystem.
    if (file == juce::File())
        return false;
    std::error_code error;
    // The error-code overload does not throw; any error, including a link loop, counts as not a
    // regular file.
    return std::filesystem::is_regular_file (nativePath (file), error) && ! error;
}

std::optional<juce::String> readBoundedTextFile (const juce::File& file, juce::int64 maximumBytes)
{
    if (! isRegularFile (file) || file.getSize() > maximumBytes)
        return std::nullopt;

    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return std::nullopt;

    // The size can change between the check and the read: read one byte past the limit.
    juce::MemoryBlock data;
    const auto bytesRead = stream.readIntoMemoryBlock (data, maximumBytes + 1);
    // With a limit of 1024, up to 1025 bytes are read, and a result of 1025 means the file grew
    // past the limit after the size check.
    if (bytesRead > static_cast<size_t> (maximumBytes))
        return std::nullopt;

    return juce::String::createStringFromData (data.getData(), static_cast<int> (data.getSize()));
}

} // namespace kalvo

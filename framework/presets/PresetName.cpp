#include "framework/presets/PresetName.h"

namespace kalvo
{
namespace
{
// Bytes of UTF-8 a stored name may take, leaving room for the extension within the
// 255 bytes that common file systems allow for a file name.
constexpr int maximumNameBytes = 200;

juce::String withoutControlCharacters (const juce::String& text)
{
    juce::String kept;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p >= 0x20 && *p != 0x7f)
            kept += *p;
    return kept;
}

juce::String clippedToBytes (juce::String text, int maximumBytes)
{
    while (static_cast<int> (text.getNumBytesAsUTF8()) > maximumBytes)
        text = text.dropLastCharacters (1);
    return text;
}

bool isOnlyDots (const juce::String& name)
{
    return name.containsOnly (".");
}

bool isReservedDeviceName (const juce::String& name)
{
    const auto stem = name.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
    static const juce::StringArray devices { "CON", "PRN", "AUX", "NUL" };
    if (devices.contains (stem))
        return true;
    // Windows takes the superscripts one to three for port numbers as well.
    const auto port = stem.getLastCharacter();
    const bool portNumber = (port >= '0' && port <= '9') || port == 0xb9 || port == 0xb2 || port == 0xb3;
    return stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")) && portNumber;
}
} // namespace

juce::String makeLegalPresetName (const juce::String& typed)
{
    auto name = juce::File::createLegalFileName (withoutControlCharacters (typed).trim());
    name = clippedToBytes (name, maximumNameBytes).trim();
    if (name.isEmpty() || isOnlyDots (name) || isReservedDeviceName (name))
        return {};
    return name;
}

} // namespace kalvo

#include "framework/presets/FavouritesFile.h"

#include "framework/presets/BoundedTextFile.h"
#include "framework/presets/WholeFileWrite.h"

namespace kalvo
{
namespace
{
// Far above any real list (a key is a preset name and two characters).
constexpr juce::int64 maximumFavouritesBytes = 1 << 20;
} // namespace

juce::StringArray readFavourites (const juce::File& file)
{
    const auto text = readBoundedTextFile (file, maximumFavouritesBytes);
    if (! text)
        return {};
    auto keys = juce::StringArray::fromLines (*text);
    keys.removeEmptyStrings (true);
    keys.removeDuplicates (false);
    return keys;
}

bool writeFavourites (const juce::File& file, const juce::StringArray& keys)
{
    juce::MemoryOutputStream text;
    text.writeText (keys.joinIntoString ("\n") + "\n", false, false, "\r\n");
    return replaceWithWholeContent (file, text.getMemoryBlock());
}

} // namespace kalvo

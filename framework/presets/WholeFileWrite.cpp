#include "framework/presets/WholeFileWrite.h"

namespace kalvo
{

bool replaceWithWholeContent (const juce::File& file, const juce::MemoryBlock& content)
{
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream stream (temporary.getFile());
        if (! stream.openedOk())
            return false;
        const bool accepted = stream.write (content.getData(), content.getSize());
        stream.flush();
        if (! accepted || stream.getStatus().failed())
            return false;
    }
    // The stream reports no error for a write that stopped short: the size on disk does.
    return temporary.getFile().getSize() == static_cast<juce::int64> (content.getSize())
           && temporary.overwriteTargetFileWithTemporary();
}

} // namespace kalvo

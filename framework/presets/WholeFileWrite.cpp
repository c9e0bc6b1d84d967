#include "framework/presets/WholeFileWrite.h"

namespace kalvo
{

bool replaceWithWholeContent (const juce::File& file, const juce::MemoryBlock& content)
{
    // Hidden, and without the target's extension: a scan of the folder for that extension, by
    // this or another instance, never lists a file still being written, nor one a crash left behind.
    juce::TemporaryFile temporary (file, file.getSiblingFile ("." + file.getFileName() + ".part").getNonexistentSibling());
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

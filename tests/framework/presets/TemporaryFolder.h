#pragma once

#include <juce_core/juce_core.h>

// A fresh folder under the system's temporary folder, deleted with everything in it.
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kalvo-test", ""))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder()
    {
        makeWritable (folder);
        folder.deleteRecursively (false);
    }

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    // The folder itself.
    const juce::File& get() const noexcept { return folder; }

private:
    // Tests make folders read-only; deleting needs them writable again.
    static void makeWritable (const juce::File& directory)
    {
        directory.setReadOnly (false, false);
        for (const auto& child : directory.findChildFiles (juce::File::findDirectories, false))
            if (! child.isSymbolicLink())
                makeWritable (child);
    }

    juce::File folder;
};

#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// A fresh folder under the system's temporary folder, deleted with everything in it.
// mkdtemp makes the name unique across the test processes that ctest runs side by side.
class TemporaryFolder
{
public:
    TemporaryFolder() : TemporaryFolder (juce::File::getSpecialLocation (juce::File::tempDirectory)) {}
    // A fresh folder in parent instead; invalid when none can be made there.
    explicit TemporaryFolder (const juce::File& parent) : folder (makeUniqueFolder (parent)) {}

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
    static juce::File makeUniqueFolder (const juce::File& parent)
    {
        auto pattern = parent.getChildFile ("kalvo-test-XXXXXX").getFullPathName().toStdString();
        if (mkdtemp (pattern.data()) == nullptr)
            return {};
        return juce::File (juce::String (pattern));
    }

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

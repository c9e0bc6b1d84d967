#include "framework/presets/Trash.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
// /dev/shm is a memory file system on Linux: a folder there lies on another drive than the
// temporary folder, as a documents folder linked to a second disk lies apart from the home.
bool onAnotherDrive (const juce::File& a, const juce::File& b)
{
    struct stat first, second;
    return a != juce::File() && ::stat (a.getFullPathName().toRawUTF8(), &first) == 0
           && ::stat (b.getFullPathName().toRawUTF8(), &second) == 0 && first.st_dev != second.st_dev;
}

TEST (TrashOnAnotherDrive, AFileOnAnotherDriveThanTheTrashIsStillTrashed)
{
    TemporaryFolder work, shared (juce::File ("/dev/shm"));
    const auto& dataHome = shared.get();
    if (! onAnotherDrive (dataHome, work.get()))
        GTEST_SKIP() << "no second file system to hold the trash";

    const auto file = work.get().getChildFile ("Lead.kalvopreset");
    ASSERT_TRUE (file.replaceWithText ("lead"));

    const bool moved = kalvo::moveToTrash (file, dataHome);
    const auto trashed = dataHome.getChildFile ("Trash/files/Lead.kalvopreset").loadFileAsString();
    const bool infoWritten = dataHome.getChildFile ("Trash/info/Lead.kalvopreset.trashinfo").existsAsFile();

    EXPECT_TRUE (moved) << "a preset must be deletable when the documents folder is on another drive";
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (trashed, "lead");
    EXPECT_TRUE (infoWritten);
}
} // namespace

#include "framework/presets/Trash.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
// /dev/shm is a memory file system on Linux: a folder there lies on another drive than the
// temporary folder, as a documents folder linked to a second disk lies apart from the home.
juce::File folderOnAnotherDrive (const juce::File& reference)
{
    const juce::File shm ("/dev/shm");
    struct stat a, b;
    if (! shm.isDirectory() || ::stat (shm.getFullPathName().toRawUTF8(), &a) != 0
        || ::stat (reference.getFullPathName().toRawUTF8(), &b) != 0 || a.st_dev == b.st_dev)
        return {};
    return shm.getNonexistentChildFile ("kalvo-trash-test", {});
}

TEST (TrashOnAnotherDrive, AFileOnAnotherDriveThanTheTrashIsStillTrashed)
{
    TemporaryFolder work;
    const auto dataHome = folderOnAnotherDrive (work.get());
    if (dataHome == juce::File())
        GTEST_SKIP() << "no second file system to hold the trash";

    const auto file = work.get().getChildFile ("Lead.kalvopreset");
    ASSERT_TRUE (file.replaceWithText ("lead"));

    const bool moved = kalvo::moveToTrash (file, dataHome);
    const auto trashed = dataHome.getChildFile ("Trash/files/Lead.kalvopreset").loadFileAsString();
    const bool infoWritten = dataHome.getChildFile ("Trash/info/Lead.kalvopreset.trashinfo").existsAsFile();
    dataHome.deleteRecursively();

    EXPECT_TRUE (moved) << "a preset must be deletable when the documents folder is on another drive";
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (trashed, "lead");
    EXPECT_TRUE (infoWritten);
}
} // namespace

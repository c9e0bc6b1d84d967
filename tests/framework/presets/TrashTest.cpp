/*
 * Exercises kalvo::moveToTrash, which moves a file into Trash/files under a given data home and
 * writes a matching .trashinfo file under Trash/info. The fixture gives each test two fresh
 * temporary folders, one for the files to trash and one used as the data home, plus helpers that
 * name the two trash folders. The tests cover creating missing trash folders, the info file's
 * contents, renaming when names clash, symbolic links, and failures that must leave the file where
 * it was.
 */
#include "framework/presets/Trash.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
class TrashTest : public ::testing::Test
{
protected:
    juce::File makeFile (const juce::String& name, const juce::String& text = "content")
    {
        const auto file = work.get().getChildFile (name);
        // This overwrites any file already at that path, so the clash test can make a second file
        // with the same name once the first has moved away.
        file.replaceWithText (text);
        return file;
    }

    juce::File trashFiles() const { return dataHome.get().getChildFile ("Trash/files"); }
    juce::File trashInfo() const { return dataHome.get().getChildFile ("Trash/info"); }

    TemporaryFolder work, dataHome;
};

TEST_F (TrashTest, MovesTheFileAndWritesItsInfoOnAFreshAccount)
{
    const auto file = makeFile ("Warm Vocal #1.kalvopreset", "warm");
    // This folder does not exist yet, so moveToTrash must create it together with both trash
    // folders.
    const auto freshHome = dataHome.get().getChildFile ("local/share");
    ASSERT_TRUE (kalvo::moveToTrash (file, freshHome)) << "the trash folders must be created when missing";

    EXPECT_FALSE (file.exists());
    const auto trashed = freshHome.getChildFile ("Trash/files/Warm Vocal #1.kalvopreset");
    EXPECT_EQ (trashed.loadFileAsString(), "warm");

    const auto info = freshHome.getChildFile ("Trash/info/Warm Vocal #1.kalvopreset.trashinfo").loadFileAsString();
    const auto lines = juce::StringArray::fromLines (info);
    ASSERT_GE (lines.size(), 3) << info;
    EXPECT_EQ (lines[0], "[Trash Info]");
    // The Path line is percent-encoded: a blank becomes %20 and '#' becomes %23, so "Warm Vocal
    // #1" gives "Warm%20Vocal%20%231". The folder part is escaped here only for blanks, so the
    // test assumes the temporary path holds no other characters that need escaping.
    const auto escapedFolder = work.get().getFullPathName().replace (" ", "%20");
    EXPECT_EQ (lines[1], "Path=" + escapedFolder + "/Warm%20Vocal%20%231.kalvopreset");
    EXPECT_TRUE (lines[2].startsWith ("DeletionDate=")) << lines[2];
    // Only the length is compared, so any seconds-precision timestamp of that shape passes.
    EXPECT_EQ (lines[2].length(), juce::String ("DeletionDate=2026-01-01T00:00:00").length()) << lines[2];
}

TEST_F (TrashTest, SecondFileOfTheSameNameGetsANewNameAndKeepsTheFirst)
{
    ASSERT_TRUE (kalvo::moveToTrash (makeFile ("A.kalvopreset", "first"), dataHome.get()));
    // Both files carry the same name into the trash, so the second is renamed with " 2" before the
    // extension, and the first stays untouched.
    ASSERT_TRUE (kalvo::moveToTrash (makeFile ("A.kalvopreset", "second"), dataHome.get()));

    EXPECT_EQ (trashFiles().getChildFile ("A.kalvopreset").loadFileAsString(), "first");
    EXPECT_EQ (trashFiles().getChildFile ("A 2.kalvopreset").loadFileAsString(), "second");
    EXPECT_TRUE (trashInfo().getChildFile ("A 2.kalvopreset.trashinfo").existsAsFile());
}

TEST_F (TrashTest, NameWhoseInfoAloneIsLeftIsNotReused)
{
    // An info file left without a matching file still claims its name, so the new file must go to
    // "A 2".
    trashInfo().createDirectory();
    trashFiles().createDirectory();
    trashInfo().getChildFile ("A.kalvopreset.trashinfo").replaceWithText ("[Trash Info]\n");
    ASSERT_TRUE (kalvo::moveToTrash (makeFile ("A.kalvopreset"), dataHome.get()));
    EXPECT_TRUE (trashFiles().getChildFile ("A 2.kalvopreset").existsAsFile());
    EXPECT_FALSE (trashFiles().getChildFile ("A.kalvopreset").exists());
}

TEST_F (TrashTest, LinkIsMovedAndItsTargetStays)
{
    const auto target = makeFile ("Target.txt", "keep me");
    const auto link = work.get().getChildFile ("Link.kalvopreset");
    ASSERT_TRUE (target.createSymbolicLink (link, true));

    // The link itself is moved rather than followed; the target's unchanged content shows it was
    // never touched.
    ASSERT_TRUE (kalvo::moveToTrash (link, dataHome.get()));
    EXPECT_FALSE (link.isSymbolicLink());
    EXPECT_EQ (target.loadFileAsString(), "keep me");
    EXPECT_TRUE (trashFiles().getChildFile ("Link.kalvopreset").isSymbolicLink());
}

TEST_F (TrashTest, MissingFileOrUnusableTrashMovesNothing)
{
    EXPECT_FALSE (kalvo::moveToTrash (work.get().getChildFile ("None.kalvopreset"), dataHome.get()));

    const auto file = makeFile ("Stays.kalvopreset");
    // A plain file passed as the data home makes it impossible to create the trash folders under
    // it.
    const auto blocked = makeFile ("NotAFolder");
    EXPECT_FALSE (kalvo::moveToTrash (file, blocked)) << "a data home that is a file cannot take a trash";
    EXPECT_TRUE (file.existsAsFile()) << "a file that could not be trashed must stay where it was";
}
} // namespace

/*
 * Checks writeFavourites and readFavourites on real files in a fresh TemporaryFolder per test: the
 * exact bytes written, how a read cleans up lines, which inputs read back as an empty list, and
 * that a write stopped by a file size limit returns false and leaves the earlier list readable.
 */
#include "framework/presets/FavouritesFile.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
TEST (FavouritesFile, WritesOneKeyALineWithCrLf)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Favourites.txt");
    ASSERT_TRUE (kalvo::writeFavourites (file, { "F:Telephone", "U:My Bass" }));

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    // Each key ends in CR LF, including the last one.
    EXPECT_EQ (bytes.toString(), "F:Telephone\r\nU:My Bass\r\n");
    EXPECT_EQ (kalvo::readFavourites (file), juce::StringArray ({ "F:Telephone", "U:My Bass" }));
}

TEST (FavouritesFile, DropsBlankAndRepeatedLinesAndKeepsTheRestInOrder)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Favourites.txt");
    // Mixes CR LF and LF endings, blank and whitespace-only lines and repeats; a read keeps the
    // first occurrence of each line in order and keeps text that is not a key, such as "junk
    // line".
    file.replaceWithText ("\r\nU:B\n   \nF:A\r\nU:B\njunk line\n\n\t\nF:A");
    EXPECT_EQ (kalvo::readFavourites (file), juce::StringArray ({ "U:B", "F:A", "junk line" }));
}

TEST (FavouritesFile, MissingFolderOrOversizedFileGivesNone)
{
    TemporaryFolder folder;
    EXPECT_TRUE (kalvo::readFavourites (folder.get().getChildFile ("Favourites.txt")).isEmpty());
    // Handing a directory to the reader must give an empty list, not an error.
    EXPECT_TRUE (kalvo::readFavourites (folder.get()).isEmpty()) << "a folder is no favourites file";

    const auto huge = folder.get().getChildFile ("Huge.txt");
    // 2^19 copies of a 4-byte line make a 2 MiB file, which must be refused whole rather than read
    // in part.
    huge.replaceWithText (juce::String::repeatedString ("F:A\n", 1 << 19));
    EXPECT_TRUE (kalvo::readFavourites (huge).isEmpty());
}

TEST (FavouritesFile, WriteCutShortByAFullDiskFailsAndLeavesTheOldList)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Favourites.txt");
    ASSERT_TRUE (kalvo::writeFavourites (file, { "F:Telephone", "U:My Bass" }));

    bool written = true;
    {
        // Caps the file size at 8 bytes only for this scope, shorter than the new list.
        const ScopedFileSizeLimit fullDisk (8);
        written = kalvo::writeFavourites (file, { "F:Telephone", "U:My Bass", "U:My Lead" });
    }
    EXPECT_FALSE (written) << "a list that did not reach the disk whole is not saved";
    EXPECT_EQ (kalvo::readFavourites (file), juce::StringArray ({ "F:Telephone", "U:My Bass" }))
        << "the old list stays in place of a cut-off one";
}
} // namespace

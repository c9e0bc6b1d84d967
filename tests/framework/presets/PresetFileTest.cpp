/*
 * Tests writePresetFile and readPresetFile on real files in a fresh TemporaryFolder: the order and
 * escaping of the root attributes on write, which PARAM elements a read keeps, and a table of
 * malformed or unusual paths that must read as nothing without being changed. Saves that fail
 * through a read-only folder or a file size limit must return false and leave the earlier file
 * unchanged byte for byte. The permission tests skip under root, where file modes do not stop
 * access.
 */
#include "framework/presets/PresetFile.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TemporaryFolder.h"

#include "tests/framework/presets/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Builds a SNAPSHOT tree with one PARAM child per pair, in the given order, holding "id" and
// "value" properties.
juce::ValueTree snapshotOf (std::initializer_list<std::pair<const char*, double>> values)
{
    juce::ValueTree tree ("SNAPSHOT");
    for (const auto& [id, value] : values)
        tree.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", value } }), nullptr);
    return tree;
}

TEST (PresetFile, WritesTheRootAttributesInOrderAndReadsTheValuesBack)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Warm.kalvopreset");
    auto tree = snapshotOf ({ { "b1_freq", 1234.5 }, { "output", -1.5 } });
    // Properties are set after the children and in a set order, which the written root element
    // must keep.
    tree.setProperty ("plugin", "Quirn", nullptr);
    tree.setProperty ("formatVersion", 1, nullptr);
    tree.setProperty ("description", "Soft & <warm>", nullptr);
    tree.setProperty ("savedBy", "1.0.12", nullptr);
    ASSERT_TRUE (kalvo::writePresetFile (file, tree));

    const auto written = juce::parseXML (file);
    ASSERT_NE (written, nullptr);
    juce::StringArray attributes;
    for (int i = 0; i < written->getNumAttributes(); ++i)
        attributes.add (written->getAttributeName (i) + "=" + written->getAttributeValue (i));
    // The & and < in the description come back raw after parsing, so the writer escaped them.
    EXPECT_EQ (attributes.joinIntoString (" "), "plugin=Quirn formatVersion=1 description=Soft & <warm> savedBy=1.0.12");

    const auto content = kalvo::readPresetFile (file);
    ASSERT_TRUE (content.has_value());
    EXPECT_EQ (content->description, "Soft & <warm>");
    ASSERT_EQ (content->snapshot.getNumChildren(), 2);
    EXPECT_EQ (content->snapshot.getChild (0)["id"].toString(), "b1_freq");
    EXPECT_DOUBLE_EQ (static_cast<double> (content->snapshot.getChild (0)["value"]), 1234.5);
    EXPECT_DOUBLE_EQ (static_cast<double> (content->snapshot.getChild (1)["value"]), -1.5);
}

TEST (PresetFile, KeepsOnlyParamElementsWithAnIdAndAFiniteNumber)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Odd.kalvopreset");
    // Of these, a keeps a plain number, "unknown" shows that ids are not checked against any list,
    // and h shows that surrounding blanks and an exponent are accepted. The others are dropped:
    // text, nan, inf, 1e999 (which overflows), a number with a unit after it, a PARAM without an
    // id and an element that is not a PARAM.
    file.replaceWithText ("<SNAPSHOT>"
                          "<PARAM id=\"a\" value=\"1.5\"/>"
                          "<PARAM id=\"b\" value=\"loud\"/>"
                          "<PARAM id=\"c\" value=\"nan\"/>"
                          "<PARAM id=\"d\" value=\"inf\"/>"
                          "<PARAM id=\"e\" value=\"1e999\"/>"
                          "<PARAM id=\"f\" value=\"2.5dB\"/>"
                          "<PARAM value=\"3\"/>"
                          "<OTHER id=\"g\" value=\"4\"/>"
                          "<PARAM id=\"unknown\" value=\"-1e6\"/>"
                          "<PARAM id=\"h\" value=\" -2E1 \"/>"
                          "</SNAPSHOT>");
    const auto content = kalvo::readPresetFile (file);
    ASSERT_TRUE (content.has_value());
    juce::StringArray kept;
    for (const auto& child : content->snapshot)
        kept.add (child["id"].toString() + "=" + juce::String (static_cast<double> (child["value"]), 1));
    EXPECT_EQ (kept.joinIntoString (" "), "a=1.5 unknown=-1000000.0 h=-20.0");
}

// A named case and the function that makes its bad path inside the given folder.
struct BadFile
{
    const char* name;
    std::function<juce::File (const juce::File& folder)> make;
};

class BadPresetFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P (BadPresetFiles, GiveNothingAndStayUntouched)
{
    TemporaryFolder folder;
    const auto file = GetParam().make (folder.get());
    // The size is taken only for regular files; for missing paths, directories, links and pipes
    // only the failed read is checked.
    const bool wasFile = file.existsAsFile();
    const auto sizeBefore = wasFile ? file.getSize() : 0;

    EXPECT_FALSE (kalvo::readPresetFile (file).has_value()) << GetParam().name;
    if (wasFile)
    {
        EXPECT_EQ (file.getSize(), sizeBefore) << GetParam().name << " must not change";
    }
}

// Writes the given text to Bad.kalvopreset in the folder and returns that file.
juce::File writtenFile (const juce::File& folder, const juce::String& text)
{
    const auto file = folder.getChildFile ("Bad.kalvopreset");
    file.replaceWithText (text);
    return file;
}

INSTANTIATE_TEST_SUITE_P (
    Files, BadPresetFiles,
    ::testing::Values (
        BadFile { "missing", [] (const juce::File& f) { return f.getChildFile ("None.kalvopreset"); } },
        BadFile { "empty", [] (const juce::File& f) { return writtenFile (f, ""); } },
        BadFile { "not XML", [] (const juce::File& f) { return writtenFile (f, "preset = warm"); } },
        BadFile { "truncated", [] (const juce::File& f) { return writtenFile (f, "<SNAPSHOT><PARAM id=\"a\" value=\"1\"/><PAR"); } },
        BadFile { "binary", [] (const juce::File& f)
                  {
                      const auto file = f.getChildFile ("Bad.kalvopreset");
                      // Starts with a zero byte and holds bytes that are not valid UTF-8.
                      const char bytes[] = { '\0', '\xff', '<', '\x01', '>' };
                      file.replaceWithData (bytes, sizeof (bytes));
                      return file;
                  } },
        BadFile { "huge", [] (const juce::File& f)
                  {
                      // 2 << 20 is 2,097,152, so the file carries over 2 MiB of x's in a single
                      // attribute.
                      return writtenFile (f, "<SNAPSHOT description=\"" + juce::String::repeatedString ("x", 2 << 20) + "\"/>");
                  } },
        BadFile { "deeply nested", [] (const juce::File& f)
                  {
                      // 200,000 nested elements, each closed properly.
                      return writtenFile (f, juce::String::repeatedString ("<A>", 200000) + juce::String::repeatedString ("</A>", 200000));
                  } },
        BadFile { "entity expansion", [] (const juce::File& f)
                  {
                      // The entity refers to itself twice, so expanding it never ends.
                      return writtenFile (f, "<!DOCTYPE S [<!ENTITY a \"&a;&a;\">]><SNAPSHOT description=\"&a;\"/>");
                  } },
        BadFile { "directory named like a preset", [] (const juce::File& f)
                  {
                      const auto dir = f.getChildFile ("Dir.kalvopreset");
                      dir.createDirectory();
                      return dir;
                  } },
        BadFile { "link loop", [] (const juce::File& f)
                  {
                      const auto a = f.getChildFile ("A.kalvopreset"), b = f.getChildFile ("B.kalvopreset");
                      // Each link points at the other, so following them never reaches a file.
                      a.createSymbolicLink (b, true);
                      b.createSymbolicLink (a, true);
                      return a;
                  } },
        BadFile { "link to an endless device", [] (const juce::File& f)
                  {
                      const auto link = f.getChildFile ("Zero.kalvopreset");
                      // The link leads to a device that returns zero bytes without end, so a read
                      // without a size bound would never finish.
                      juce::File ("/dev/zero").createSymbolicLink (link, true);
                      return link;
                  } },
        BadFile { "named pipe", [] (const juce::File& f)
                  {
                      const auto pipe = f.getChildFile ("Pipe.kalvopreset");
                      ::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600);
                      return pipe;
                  } }),
    CaseName());

TEST (PresetFile, RefusesToReplaceWhatIsNotAFile)
{
    TemporaryFolder folder;
    const auto directory = folder.get().getChildFile ("Taken.kalvopreset");
    directory.createDirectory();
    // The save onto an empty directory must return false.
    EXPECT_FALSE (kalvo::writePresetFile (directory, snapshotOf ({ { "a", 1.0 } })));
    EXPECT_TRUE (directory.isDirectory()) << "an empty folder named like a preset must survive a save onto it";
}

TEST (PresetFile, UnreadableFileGivesNothing)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    TemporaryFolder folder;
    const auto file = writtenFile (folder.get(), "<SNAPSHOT/>");
    ::chmod (file.getFullPathName().toRawUTF8(), 0);
    EXPECT_FALSE (kalvo::readPresetFile (file).has_value());
}

TEST (PresetFile, FailedWriteLeavesTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Kept.kalvopreset");
    ASSERT_TRUE (kalvo::writePresetFile (file, snapshotOf ({ { "a", 1.0 } })));
    const auto before = file.loadFileAsString();
    // Only the folder is locked; the old file keeps its own write permission.
    folder.get().setReadOnly (true);
    EXPECT_FALSE (kalvo::writePresetFile (file, snapshotOf ({ { "a", 2.0 } })));
    // Restores the folder's permissions so the TemporaryFolder can clean up.
    folder.get().setReadOnly (false);
    EXPECT_EQ (file.loadFileAsString(), before);
}

TEST (PresetFile, WriteCutShortByAFullDiskFailsAndLeavesTheOldFile)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Kept.kalvopreset");
    ASSERT_TRUE (kalvo::writePresetFile (file, snapshotOf ({ { "a", 1.0 } })));
    const auto before = file.loadFileAsString();

    // 200 PARAM children make the new preset far larger than the one-parameter file on disk.
    auto larger = snapshotOf ({});
    for (int i = 0; i < 200; ++i)
        larger.appendChild (juce::ValueTree ("PARAM", { { "id", "p" + juce::String (i) }, { "value", 0.5 } }), nullptr);
    bool written = true;
    {
        // The size limit equals the old file's byte count, so the old content fits but the larger
        // preset cannot be written whole.
        const ScopedFileSizeLimit fullDisk (static_cast<rlim_t> (before.getNumBytesAsUTF8()));
        written = kalvo::writePresetFile (file, larger);
    }
    EXPECT_FALSE (written) << "a preset that did not reach the disk whole is not saved";
    EXPECT_EQ (file.loadFileAsString(), before) << "the old preset stays in place of a cut-off one";
}
} // namespace

/*
 * Checks that kalvo::makeLegalPresetName turns typed text into a name that stays a single file
 * inside the presets folder. A table of NameCase rows drives one parameterised test, and CaseName
 * gives each instantiated case its name. Separators, colons, control characters and outer blanks
 * are dropped, names left as only dots or blanks become empty, and reserved device names are
 * refused whole. A separate test limits the byte length of very long names.
 */
#include "framework/presets/PresetName.h"

#include "tests/framework/presets/CaseName.h"

#include <gtest/gtest.h>

namespace
{
struct NameCase
{
    const char* name;
    juce::String typed;
    juce::String stored;
};

class PresetNameCases : public ::testing::TestWithParam<NameCase> {};

TEST_P (PresetNameCases, StoresOnlyNamesThatStayInTheirFolder)
{
    const auto& c = GetParam();
    // The comparison is exact, so an empty expected value means the name is refused outright, not
    // shortened.
    EXPECT_EQ (kalvo::makeLegalPresetName (c.typed), c.stored) << c.name << ": typed \"" << c.typed << "\"";
}

INSTANTIATE_TEST_SUITE_P (
    Names, PresetNameCases,
    ::testing::Values (
        NameCase { "plain", "Warm Vocal", "Warm Vocal" },
        NameCase { "trimmed", "  Warm Vocal \t", "Warm Vocal" },
        NameCase { "slash and colon removed", "Bass/Drums: Tight", "BassDrums Tight" },
        NameCase { "parent folder", "../x", "..x" },
        NameCase { "absolute path", "/etc/passwd", "etcpasswd" },
        NameCase { "windows path", "C:\\Windows\\win", "CWindowswin" },
        NameCase { "home folder", "~/x", "~x" },
        NameCase { "only dots", "...", "" },
        NameCase { "two dots", "..", "" },
        NameCase { "only blanks", "   ", "" },
        NameCase { "only removed characters", "/:?*", "" },
        NameCase { "control characters", "Line\nBreak\r\x01", "LineBreak" },
        NameCase { "reserved device", "con", "" },
        NameCase { "reserved device with extension", "NUL.txt", "" },
        NameCase { "reserved port", "COM3", "" },
        NameCase { "reserved port with a superscript digit", juce::String (juce::CharPointer_UTF8 ("lpt\xc2\xb9")), "" },
        NameCase { "device-like but longer", "Console", "Console" },
        NameCase { "unicode kept", juce::String (juce::CharPointer_UTF8 ("W\xc3\xa4rme")), juce::String (juce::CharPointer_UTF8 ("W\xc3\xa4rme")) }),
    CaseName());

TEST (PresetName, LongNamesFitAFileSystemNameWithTheExtension)
{
    // The three-byte sequence repeated 300 times gives 900 UTF-8 bytes, so the name must be cut,
    // not only cleaned.
    const juce::String typed = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe2\x82\xac"), 300);
    const auto stored = kalvo::makeLegalPresetName (typed);
    EXPECT_FALSE (stored.isEmpty());
    EXPECT_LE (stored.getNumBytesAsUTF8() + juce::String (".kalvopreset").length(), 255u)
        << "a name of 300 euro signs must fit 255 bytes with its extension";
}
} // namespace

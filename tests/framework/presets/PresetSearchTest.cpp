/*
 * Checks kalvo::searchPresets and kalvo::buildPresetRows against four fixed sample entries. The
 * search returns the indices of entries that hold every word of the text, ignoring case and extra
 * blanks and treating quoted text as one phrase. buildPresetRows turns the same entries into
 * header and preset rows, and describe flattens those rows into one string so that each
 * expectation is a single comparison.
 */
#include "framework/presets/PresetSearch.h"

#include "tests/framework/presets/CaseName.h"

#include <gtest/gtest.h>

namespace
{
using kalvo::PresetEntry;

std::vector<PresetEntry> sampleEntries()
{
    // Entry 0 has "steep" but no "bass", and entry 1 has "Bass" but no "steep", so "steep bass"
    // finds only entry 3, whose description holds both words.
    return { { "Rumble Cut", "Mix", true, 0, {}, "A very steep low cut" },
             { "Dynamic Low End", "Bass", true, 1, {}, "Pulls the low end down" },
             { "Telephone", "", true, 2, {}, "" },
             { "Low Rider", "User", false, -1, {}, "my steep bass" } };
}

juce::String describe (const std::vector<kalvo::PresetRow>& rows)
{
    juce::StringArray parts;
    for (const auto& row : rows)
        parts.add (row.isHeader ? "[" + row.text + "]" : row.text + "#" + juce::String (row.index));
    return parts.joinIntoString (" ");
}

struct SearchCase
{
    const char* name;
    const char* text;
    std::vector<int> expected;
};

class PresetSearchCases : public ::testing::TestWithParam<SearchCase> {};

TEST_P (PresetSearchCases, MatchesEntriesHoldingEveryWord)
{
    const auto& c = GetParam();
    EXPECT_EQ (kalvo::searchPresets (sampleEntries(), c.text), c.expected) << c.name << ": \"" << c.text << "\"";
}

INSTANTIATE_TEST_SUITE_P (
    Searches, PresetSearchCases,
    ::testing::Values (
        SearchCase { "one word in names and descriptions", "low", { 0, 1, 3 } },
        SearchCase { "two words together", "steep bass", { 3 } },
        SearchCase { "category and name", "mix cut", { 0 } },
        SearchCase { "ignores case", "TELEPHONE", { 2 } },
        SearchCase { "quoted phrase", "\"low end\"", { 1 } },
        SearchCase { "extra blanks", "  low   cut ", { 0 } },
        SearchCase { "no match", "guitar", {} },
        SearchCase { "blank text", "   ", {} }),
    CaseName());

TEST (PresetRows, FilteredRowsCountTheMatchesAndPutFavouritesFirst)
{
    const auto entries = sampleEntries();
    const auto favourite = [] (int index) { return index == 3; };
    // With entry 3 as the favourite, Low Rider comes first and the other matches follow in entry
    // order, under a header that counts all three.
    EXPECT_EQ (describe (kalvo::buildPresetRows (entries, favourite, "low")),
               "[3 presets] Low Rider#3 Rumble Cut#0 Dynamic Low End#1");
    // A single match uses the singular "preset", and no match leaves only a header.
    EXPECT_EQ (describe (kalvo::buildPresetRows (entries, favourite, "phone")), "[1 preset] Telephone#2");
    EXPECT_EQ (describe (kalvo::buildPresetRows (entries, favourite, "guitar")), "[No presets match]");
}

TEST (PresetRows, UnfilteredRowsListFavouritesThenEveryCategory)
{
    const auto entries = sampleEntries();
    // Blank text means no filter: favourites form their own group, each entry is listed again
    // under its category, and the entry with an empty category appears under Factory.
    EXPECT_EQ (describe (kalvo::buildPresetRows (entries, [] (int index) { return index == 2 || index == 0; }, " ")),
               "[Favourites] Rumble Cut#0 Telephone#2 [Mix] Rumble Cut#0 [Bass] Dynamic Low End#1 "
               "[Factory] Telephone#2 [User] Low Rider#3");
    // When nothing is a favourite, the Favourites header is left out entirely.
    EXPECT_EQ (describe (kalvo::buildPresetRows (entries, [] (int) { return false; }, "")),
               "[Mix] Rumble Cut#0 [Bass] Dynamic Low End#1 [Factory] Telephone#2 [User] Low Rider#3");
}
} // namespace

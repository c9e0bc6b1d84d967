/*
 * Matches preset entries against search text and builds the browser's rows. The text is split into
 * words, with a quoted phrase kept as one word, and an entry matches when its name, category and
 * description together contain every word, ignoring case. A non-blank filter gives one count
 * header, then the matches with favourites moved to the front. A blank filter gives a Favourites
 * section, then one section per category, so a favourite appears twice.
 */
#include "framework/presets/PresetSearch.h"

#include <algorithm>

namespace kalvo
{
namespace
{
juce::StringArray searchWords (const juce::String& text)
{
    // Double quotes hold a phrase together and are then stripped. For example, warm "soft pad"
    // gives the words warm and soft pad.
    auto words = juce::StringArray::fromTokens (text.trim(), " ", "\"");
    for (auto& word : words)
        word = word.unquoted();
    words.removeEmptyStrings (true);
    return words;
}

PresetRow headerRow (const juce::String& text)
{
    return { true, text, -1 };
}

void addPresetRows (std::vector<PresetRow>& rows, const std::vector<PresetEntry>& entries, const std::vector<int>& indices)
{
    for (const int index : indices)
        rows.push_back ({ false, entries[static_cast<size_t> (index)].name, index });
}

std::vector<PresetRow> filteredRows (const std::vector<PresetEntry>& entries,
                                     const std::function<bool (int)>& isFavourite,
                                     const juce::String& filter)
{
    auto matches = searchPresets (entries, filter);
    // The stable partition keeps entry order both among the favourites and among the rest.
    std::stable_partition (matches.begin(), matches.end(), isFavourite);

    const auto count = static_cast<int> (matches.size());
    std::vector<PresetRow> rows;
    // For example, 1 match gives "1 preset" and 3 give "3 presets".
    rows.push_back (headerRow (count == 0 ? juce::String ("No presets match")
                                          : juce::String (count) + (count == 1 ? " preset" : " presets")));
    addPresetRows (rows, entries, matches);
    return rows;
}

std::vector<PresetRow> groupedRows (const std::vector<PresetEntry>& entries, const std::function<bool (int)>& isFavourite)
{
    std::vector<PresetRow> rows;
    std::vector<int> favourites;
    juce::StringArray categories;
    for (int i = 0; i < static_cast<int> (entries.size()); ++i)
    {
        if (isFavourite (i))
            favourites.push_back (i);
        // Categories keep the order in which they first appear among the entries.
        categories.addIfNotAlreadyThere (categoryOf (entries[static_cast<size_t> (i)]));
    }

    if (! favourites.empty())
    {
        rows.push_back (headerRow ("Favourites"));
        addPresetRows (rows, entries, favourites);
    }
    for (const auto& category : categories)
    {
        std::vector<int> members;
        // Each category scans all entries again, which keeps entry order within the section.
        for (int i = 0; i < static_cast<int> (entries.size()); ++i)
            if (categoryOf (entries[static_cast<size_t> (i)]) == category)
                members.push_back (i);
        rows.push_back (headerRow (category));
        addPresetRows (rows, entries, members);
    }
    return rows;
}
} // namespace

juce::String categoryOf (const PresetEntry& entry)
{
    // Entries whose category is empty are grouped under "Factory".
    return entry.category.isEmpty() ? juce::String ("Factory") : entry.category;
}

std::vector<int> searchPresets (const std::vector<PresetEntry>& entries, const juce::String& text)
{
    const auto words = searchWords (text);
    std::vector<int> matches;
    // Blank text matches nothing, although buildPresetRows sends a blank filter to the grouped
    // view instead.
    if (words.isEmpty())
        return matches;

    for (int i = 0; i < static_cast<int> (entries.size()); ++i)
    {
        const auto& entry = entries[static_cast<size_t> (i)];
        // The fields are joined with spaces, so a quoted phrase can span them. For example, "Pad
        // User" matches a file whose name ends in "Pad".
        const auto haystack = entry.name + " " + entry.category + " " + entry.description;
        const bool containsAll = std::all_of (words.begin(), words.end(),
                                              [&haystack] (const juce::String& word) { return haystack.containsIgnoreCase (word); });
        if (containsAll)
            matches.push_back (i);
    }
    return matches;
}

std::vector<PresetRow> buildPresetRows (const std::vector<PresetEntry>& entries,
                                        const std::function<bool (int)>& isFavourite,
                                        const juce::String& filter)
{
    // The check uses trimmed text, so a filter made only of spaces shows the grouped view.
    return filter.trim().isNotEmpty() ? filteredRows (entries, isFavourite, filter)
                                      : groupedRows (entries, isFavourite);
}

} // namespace kalvo

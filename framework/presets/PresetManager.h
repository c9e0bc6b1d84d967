#pragma once

#include "framework/presets/FactoryPreset.h"
#include "framework/presets/PresetEntry.h"
#include "framework/presets/PresetRow.h"
#include "framework/presets/UserFolders.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <optional>
#include <vector>

namespace kalvo
{

// The factory presets and the user's preset files, favourites, user default and Init,
// and whether the current setting differs from the loaded preset. Message thread only;
// every load is one named undo step, and every change of the list, the current preset,
// the favourites or the preset name ends with a change message.
class PresetManager : public juce::ChangeBroadcaster
{
public:
    // Scans the presets, reads the favourites and, when a user default exists, loads it
    // and clears the undo history. The user folder is folders.documents/"Tovaran"/productName.
    PresetManager (juce::AudioProcessorValueTreeState& parameters, const juce::String& productName,
                   std::vector<FactoryPreset> factoryPresets, UserFolders folders = UserFolders::current());

    // The user folder: user default and favourites.
    juce::File getUserFolder() const;
    // The folder of the user preset files ("Presets" in the user folder).
    juce::File getPresetsFolder() const;

    // Rebuilds the list: factory presets first, then the preset files sorted by path.
    void refreshPresets();
    // The presets, factory first.
    const std::vector<PresetEntry>& getEntries() const noexcept { return entries; }
    // Entry index of the loaded preset; -1 after Default, Init or an unknown name. It
    // follows "presetName" when a restored state names another preset.
    int getCurrentIndex() const;
    // The loaded preset's name ("presetName" of the state; "Default" when absent).
    juce::String getCurrentPresetName() const;

    // Loads an entry as one "Load preset" undo step; "autoGain" keeps its value.
    void loadPreset (int index);
    // Loads the user default (all defaults without one) as "Load default".
    void loadDefaultPreset();
    // Returns every parameter to its default as "Load init".
    void loadInitPreset();
    // Loads the current preset again: Init, the first entry of that name, or the default.
    void revertPreset();
    // Loads the entry delta steps away, wrapping at both ends; without a current preset
    // the last entry for delta <= 0, else the first.
    void stepPreset (int delta);

    // Saves the current setting as a user preset under the legal form of name; false
    // when no usable name is left or the file could not be written.
    bool saveUserPreset (const juce::String& name, const juce::String& description);
    // Saves the current setting as the user default; false when it could not be written.
    bool saveAsDefault();
    // Whether a user default exists.
    bool hasDefault() const;
    // Moves the user default to the trash; false when nothing was moved.
    bool clearDefault();
    // Renames a user preset file, keeping it a favourite; false for factory entries,
    // unusable names, names already taken and failed moves.
    bool renameUserPreset (int index, const juce::String& newName);
    // Moves a user preset file to the trash and drops its favourite; false when it stays.
    bool deleteUserPreset (int index);

    // "F:" + name for a factory entry, "U:" + name for a file; empty for a bad index.
    juce::String favouriteKey (int index) const;
    // Whether the entry is a favourite.
    bool isFavourite (int index) const;
    // Makes the entry a favourite or not in the list on disk, which all instances share.
    void setFavourite (int index, bool on);

    // Entries whose name, category and description contain every word of text.
    std::vector<int> search (const juce::String& text) const;
    // The preset browser's rows for a filter text (empty: grouped by category).
    std::vector<PresetRow> buildRows (const juce::String& filter) const;
    // The category an entry is listed under ("Factory" when it has none).
    static juce::String categoryOf (const PresetEntry& entry);

    // Whether the setting differs from the loaded preset by more than 5e-4 of a range.
    bool isPresetEdited();

private:
    bool isValidIndex (int index) const noexcept;
    int lastEntryNamed (const juce::String& name) const;
    juce::File getDefaultFile() const;
    juce::ValueTree makePresetTree (bool withDescription, const juce::String& description);
    std::vector<juce::RangedAudioParameter*> settableParameters() const;
    void resetToDefaults();
    static bool isPreserved (const juce::String& parameterId);
    static std::optional<juce::ValueTree> loadableSnapshot (const juce::File& file);
    void applyFactoryPreset (const FactoryPreset& preset);
    void loadDefaultFile();
    void setPresetName (const juce::String& name);
    void setCurrentPreset (int index);
    void loadFavourites();
    void saveFavourites();
    void setReferencePreset (const juce::String& name);

    juce::AudioProcessorValueTreeState& parameters;
    juce::String productName;
    juce::String referenceName;
    bool hasReference = false;
    std::map<juce::String, float> referenceValues;
    std::vector<FactoryPreset> factoryPresets;
    std::vector<PresetEntry> entries;
    juce::StringArray favourites;
    int currentIndex = -1;
    UserFolders folders;
};

} // namespace kalvo

/*
 * Implements the preset manager: a list of entries (factory presets first, then the preset files),
 * loads that change parameters through host gestures, favourites kept in one shared file, and an
 * edited check. Every load first returns the non-preserved parameters to their defaults and then
 * applies the preset's values, inside one NamedCommand. The current preset is the state's
 * "presetName" together with currentIndex, and getCurrentIndex reconciles the two after the host
 * restores a state. isPresetEdited compares the parameters with reference values read once per
 * name. Setting a name, saving the default or rebuilding the list clears hasReference, which
 * forces the next check to read the reference again.
 */
#include "framework/presets/PresetManager.h"

#include "framework/presets/BoundedTextFile.h"
#include "framework/presets/ChildFile.h"
#include "framework/presets/FavouritesFile.h"
#include "framework/presets/PresetFile.h"
#include "framework/presets/PresetName.h"
#include "framework/presets/PresetSearch.h"
#include "framework/presets/Trash.h"
#include "framework/processor/KalvoProcessor.h"
#include "framework/processor/NamedCommand.h"
#include "framework/processor/Snapshot.h"
#include "framework/processor/StateIdentifiers.h"

#include <algorithm>
#include <cmath>

namespace kalvo
{
namespace
{
const juce::String presetExtension (".kalvopreset");
const juce::String defaultName ("Default");
const juce::String initName ("Init");
// Every preset file is listed under this category, whatever it holds.
const juce::String userCategory ("User");

// Parameters whose value survives every load.
const juce::StringArray preservedIds { "autoGain", "levelMatch" };

// Below this a value counts as unchanged when a load sets it.
constexpr float unchangedTolerance = 1.0e-7f;
// Beyond this (of the normalised range) the setting counts as edited.
constexpr float editedTolerance = 5.0e-4f;

// Takes a normalised value. A value within 1e-7 of the current one is skipped, so a load sends no
// gesture or notification for parameters it leaves as they are. Any other value is set between
// begin and end of a change gesture.
void setInsideGesture (juce::RangedAudioParameter& parameter, float normalised)
{
    if (std::abs (normalised - parameter.getValue()) < unchangedTolerance)
        return;
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}

// The processor's own undo history (the parameter state of a KalvoProcessor has none).
juce::UndoManager* undoManagerOf (juce::AudioProcessorValueTreeState& parameters)
{
    // Any other processor falls back to the undo manager the parameter state was built with, which
    // may be null.
    if (auto* processor = dynamic_cast<KalvoProcessor*> (&parameters.processor))
        return &processor->undoManager;
    return parameters.undoManager;
}

// Maps each child's id to its value as written in the file. A later duplicate id overwrites an
// earlier one.
std::map<juce::String, float> valuesOf (const juce::ValueTree& snapshot)
{
    std::map<juce::String, float> values;
    for (const auto& child : snapshot)
        values[child[ids::idProperty].toString()] = static_cast<float> (child[ids::valueProperty]);
    return values;
}

// Factory values are plain values in each parameter's own range, not normalised; they are
// converted only where they are compared or set.
std::map<juce::String, float> valuesOf (const FactoryPreset& preset)
{
    std::map<juce::String, float> values;
    for (const auto& value : preset.values)
        values[value.parameterId] = value.value;
    return values;
}
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parametersToUse, const juce::String& productNameToUse,
                              std::vector<FactoryPreset> factoryPresetsToUse, UserFolders foldersToUse)
    : parameters (parametersToUse),
      productName (productNameToUse),
      factoryPresets (std::move (factoryPresetsToUse)),
      folders (std::move (foldersToUse))
{
    // refreshPresets runs before loadFavourites, and its change message goes out before anyone can
    // be listening.
    refreshPresets();
    loadFavourites();
    if (isRegularFile (getDefaultFile()))
    {
        // The whole default, "autoGain" included: a new instance has no value of its own to keep.
        if (const auto content = readPresetFile (getDefaultFile()))
            applySnapshot (parameters, content->snapshot);
        // Unlike loadDefaultFile, this path does not reset to defaults first and does not use a
        // NamedCommand. Clearing the history keeps the start-up load out of undo, even when the
        // file failed to read.
        if (auto* undoManager = undoManagerOf (parameters))
            undoManager->clearUndoHistory();
    }
}

juce::File PresetManager::getUserFolder() const
{
    return childFileNamed (childFileNamed (folders.documents, "Tovaran"), productName);
}

juce::File PresetManager::getPresetsFolder() const
{
    return childFileNamed (getUserFolder(), "Presets");
}

juce::File PresetManager::getDefaultFile() const
{
    return childFileNamed (getUserFolder(), defaultName + presetExtension);
}

bool PresetManager::isValidIndex (int index) const noexcept
{
    return index >= 0 && index < static_cast<int> (entries.size());
}

void PresetManager::refreshPresets()
{
    // The list is about to reflect the disk as it is now, so the reference values must be read
    // again.
    entries.clear();
    hasReference = false;

    for (int i = 0; i < static_cast<int> (factoryPresets.size()); ++i)
    {
        const auto& preset = factoryPresets[static_cast<size_t> (i)];
        entries.push_back ({ preset.name, preset.category, true, i, {}, preset.description });
    }

    const auto folder = getPresetsFolder();
    if (folder.isDirectory())
    {
        // Only the top level of the folder is searched. Sorting by the full path
        // case-insensitively orders the files by name, because they all share one folder.
        auto files = folder.findChildFiles (juce::File::findFiles, false, "*" + presetExtension);
        std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
                   { return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0; });
        for (const auto& file : files)
        {
            if (! isRegularFile (file))
                continue;
            // A file that does not read is still listed, with an empty description.
            const auto content = readPresetFile (file);
            entries.push_back ({ file.getFileNameWithoutExtension(), userCategory, false, -1, file,
                                 content ? content->description : juce::String() });
        }
    }

    // When a preset file has the same name as a factory preset, the file is chosen because files
    // come later. For example, factory "Warm" at 2 and file "Warm" at 10 give 10.
    currentIndex = lastEntryNamed (getCurrentPresetName());
    sendChangeMessage();
}

int PresetManager::lastEntryNamed (const juce::String& name) const
{
    // Scans from the end, so the highest index with that name wins.
    for (int i = static_cast<int> (entries.size()); --i >= 0;)
        if (entries[static_cast<size_t> (i)].name == name)
            return i;
    return -1;
}

int PresetManager::getCurrentIndex() const
{
    // The host restores "presetName" with its state: an index that does not carry that name
    // would make the browser act on another preset than the one it names.
    const auto name = getCurrentPresetName();
    // currentIndex is kept when it names the stored name, or when it is -1 and the name is Default
    // or Init. Otherwise the name decides. For example, a restored "Bass" with currentIndex on
    // "Lead" gives the last "Bass" entry, or -1 if there is none.
    const bool agrees = currentIndex >= 0 ? entries[static_cast<size_t> (currentIndex)].name == name
                                          : name == defaultName || name == initName;
    return agrees ? currentIndex : lastEntryNamed (name);
}

juce::String PresetManager::getCurrentPresetName() const
{
    return parameters.state.getProperty (ids::presetNameProperty, defaultName).toString();
}

std::vector<juce::RangedAudioParameter*> PresetManager::settableParameters() const
{
    std::vector<juce::RangedAudioParameter*> settable;
    // Skips parameters that are not ranged, and the bypass parameter, so no load or reset ever
    // touches bypass.
    for (auto* parameter : parameters.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID() != ids::bypassId)
                settable.push_back (ranged);
    return settable;
}

void PresetManager::resetToDefaults()
{
    for (auto* parameter : settableParameters())
        if (! isPreserved (parameter->getParameterID()))
            setInsideGesture (*parameter, parameter->convertTo0to1 (parameter->convertFrom0to1 (parameter->getDefaultValue())));
}

bool PresetManager::isPreserved (const juce::String& parameterId)
{
    return preservedIds.contains (parameterId);
}

std::optional<juce::ValueTree> PresetManager::loadableSnapshot (const juce::File& file)
{
    auto content = readPresetFile (file);
    if (! content)
        return std::nullopt;
    auto& snapshot = content->snapshot;
    // Runs backwards so that each removal leaves the indices still to be visited unchanged.
    for (int i = snapshot.getNumChildren(); --i >= 0;)
        if (isPreserved (snapshot.getChild (i)[ids::idProperty].toString()))
            snapshot.removeChild (i, nullptr);
    return snapshot;
}

void PresetManager::applyFactoryPreset (const FactoryPreset& preset)
{
    // The reset comes first, so parameters the preset does not list end at their defaults rather
    // than keeping the previous preset's values.
    resetToDefaults();
    for (const auto& value : preset.values)
        if (auto* parameter = parameters.getParameter (value.parameterId))
            if (value.parameterId != ids::bypassId && ! isPreserved (value.parameterId))
                setInsideGesture (*parameter, parameter->convertTo0to1 (value.value));
}

void PresetManager::loadPreset (int index)
{
    // While NamedCommand::isParameterHeld reports true nothing loads, and the current preset and
    // name stay as they were.
    if (! isValidIndex (index) || NamedCommand::isParameterHeld (parameters))
        return;
    const auto entry = entries[static_cast<size_t> (index)];
    {
        // The block ends the command before setCurrentPreset runs, so the rename is not part of
        // the named step.
        const NamedCommand command (parameters, "Load preset");
        if (entry.isFactory)
            applyFactoryPreset (factoryPresets[static_cast<size_t> (entry.factoryIndex)]);
        else if (const auto snapshot = loadableSnapshot (entry.file))
        {
            resetToDefaults();
            applySnapshot (parameters, *snapshot);
        }
    }
    setCurrentPreset (index);
}

void PresetManager::loadDefaultFile()
{
    // With no readable user default this is a plain reset. Preserved parameters keep their values
    // here, unlike in the constructor.
    resetToDefaults();
    if (const auto snapshot = loadableSnapshot (getDefaultFile()))
        applySnapshot (parameters, *snapshot);
}

void PresetManager::loadDefaultPreset()
{
    if (NamedCommand::isParameterHeld (parameters))
        return;
    {
        const NamedCommand command (parameters, "Load default");
        loadDefaultFile();
    }
    currentIndex = -1;
    setPresetName (defaultName);
    sendChangeMessage();
}

void PresetManager::loadInitPreset()
{
    if (NamedCommand::isParameterHeld (parameters))
        return;
    {
        const NamedCommand command (parameters, "Load init");
        resetToDefaults();
    }
    currentIndex = -1;
    setPresetName (initName);
    sendChangeMessage();
}

void PresetManager::revertPreset()
{
    const auto name = getCurrentPresetName();
    // Init is not an entry, so it is handled first. The entry search runs forwards, unlike
    // lastEntryNamed, so for a name shared by a factory preset and a file the factory preset is
    // the one loaded. "Default" and unknown names end in loadDefaultPreset.
    if (name == initName)
        return loadInitPreset();
    for (int i = 0; i < static_cast<int> (entries.size()); ++i)
        if (entries[static_cast<size_t> (i)].name == name)
            return loadPreset (i);
    loadDefaultPreset();
}

void PresetManager::stepPreset (int delta)
{
    const auto count = static_cast<int> (entries.size());
    if (count == 0)
        return;
    const auto current = getCurrentIndex();
    // With no current preset, stepping backwards or by zero lands on the last entry and stepping
    // forwards on the first.
    if (current < 0)
        return loadPreset (delta <= 0 ? count - 1 : 0);
    // Adding count before the second modulo keeps the result non-negative. With count 5, current 0
    // and delta -1: (-1 % 5 + 5) % 5 = 4. With current 3 and delta 7: (10 % 5 + 5) % 5 = 0.
    loadPreset (((current + delta) % count + count) % count);
}

void PresetManager::setPresetName (const juce::String& name)
{
    // Every load names its preset: the edited mark then compares against the file as it is now,
    // which another instance may have rewritten since it was last read.
    hasReference = false;
    // A host thread may be saving the state: the processor writes its root under its state lock.
    if (auto* processor = dynamic_cast<KalvoProcessor*> (&parameters.processor))
        processor->setStateProperty (ids::presetNameProperty, name);
    else
        parameters.state.setProperty (ids::presetNameProperty, name, nullptr);
}

void PresetManager::setCurrentPreset (int index)
{
    // The index must be valid; loadPreset has checked it.
    currentIndex = index;
    setPresetName (entries[static_cast<size_t> (index)].name);
    sendChangeMessage();
}

juce::ValueTree PresetManager::makePresetTree (bool withDescription, const juce::String& description)
{
    // The parameter snapshot gets the root attributes that writePresetFile stores with it. Only a
    // non-empty description is written.
    auto tree = makeSnapshot (parameters);
    tree.setProperty ("plugin", productName, nullptr);
    tree.setProperty ("formatVersion", 1, nullptr);
    if (withDescription && description.isNotEmpty())
        tree.setProperty ("description", description, nullptr);
    tree.setProperty (ids::savedByProperty, ids::pluginVersion, nullptr);
    return tree;
}

bool PresetManager::saveUserPreset (const juce::String& name, const juce::String& description)
{
    const auto legal = makeLegalPresetName (name);
    const auto folder = getPresetsFolder();
    // A file with the same legal name is replaced.
    if (legal.isEmpty() || ! folder.createDirectory().wasOk())
        return false;
    if (! writePresetFile (childFileNamed (folder, legal + presetExtension), makePresetTree (true, description)))
        return false;
    // The name is set before the list is rebuilt, so refreshPresets points currentIndex at the
    // file just written.
    setPresetName (legal);
    refreshPresets();
    return true;
}

bool PresetManager::saveAsDefault()
{
    if (! getUserFolder().createDirectory().wasOk())
        return false;
    const bool written = writePresetFile (getDefaultFile(), makePresetTree (false, {}));
    // The preset name is not changed. When the current preset is Default, the next edited check
    // reads the new file.
    if (written)
        hasReference = false;
    return written;
}

bool PresetManager::hasDefault() const
{
    return isRegularFile (getDefaultFile());
}

bool PresetManager::clearDefault()
{
    // Cleared even when nothing is moved, because the file may have changed either way.
    hasReference = false;
    return moveToTrash (getDefaultFile(), folders.dataHome);
}

bool PresetManager::renameUserPreset (int index, const juce::String& newName)
{
    if (! isValidIndex (index) || entries[static_cast<size_t> (index)].isFactory)
        return false;
    const auto entry = entries[static_cast<size_t> (index)];
    const auto legal = makeLegalPresetName (newName);
    if (legal.isEmpty())
        return false;
    const auto target = childFileNamed (entry.file.getParentDirectory(), legal + presetExtension);
    // A name already in use, even as a symbolic link, is refused and the original file is not
    // moved.
    if (target.exists() || target.isSymbolicLink() || ! entry.file.moveFileTo (target))
        return false;

    const auto oldKey = "U:" + entry.name;
    // Re-reading first keeps favourites that another instance stored since this one last read the
    // file.
    loadFavourites();
    const int favouriteIndex = favourites.indexOf (oldKey);
    if (favouriteIndex >= 0)
    {
        favourites.set (favouriteIndex, "U:" + legal);
        saveFavourites();
    }
    // Keeps "presetName" on the renamed file, so the rebuild below finds it by its new name.
    if (getCurrentPresetName() == entry.name)
        setPresetName (legal);
    refreshPresets();
    return true;
}

bool PresetManager::deleteUserPreset (int index)
{
    if (! isValidIndex (index) || entries[static_cast<size_t> (index)].isFactory)
        return false;
    const auto entry = entries[static_cast<size_t> (index)];
    // Favourites change only when the file really went to the trash. The list is rebuilt either
    // way, so it shows what is on disk.
    const bool moved = moveToTrash (entry.file, folders.dataHome);
    if (moved)
        loadFavourites();
    if (moved && favourites.contains ("U:" + entry.name))
    {
        favourites.removeString ("U:" + entry.name);
        saveFavourites();
    }
    refreshPresets();
    return moved;
}

juce::String PresetManager::favouriteKey (int index) const
{
    if (! isValidIndex (index))
        return {};
    const auto& entry = entries[static_cast<size_t> (index)];
    // The prefix keeps a factory preset and a file of the same name as separate favourites.
    return (entry.isFactory ? "F:" : "U:") + entry.name;
}

bool PresetManager::isFavourite (int index) const
{
    return isValidIndex (index) && favourites.contains (favouriteKey (index));
}

void PresetManager::setFavourite (int index, bool on)
{
    if (! isValidIndex (index))
        return;
    // The list before re-reading. A change message goes out whenever the reloaded and edited list
    // differs from it, which includes changes made by another instance. A failed save restores the
    // list from disk, which can leave it equal to this copy.
    const auto known = favourites;
    loadFavourites();
    if (on != isFavourite (index))
    {
        if (on)
            favourites.add (favouriteKey (index));
        else
            favourites.removeString (favouriteKey (index));
        saveFavourites();
    }
    if (favourites != known)
        sendChangeMessage();
}

// Every instance of the plug-in shares the file: a change is made to what is on disk now,
// so that it never drops what another instance wrote since this one last read it.
void PresetManager::loadFavourites()
{
    favourites = readFavourites (childFileNamed (getUserFolder(), "Favourites.txt"));
}

void PresetManager::saveFavourites()
{
    const auto folder = getUserFolder();
    // A change that cannot be stored is dropped, so that no star shows what a reload loses.
    if (! (folder.createDirectory().wasOk() && writeFavourites (childFileNamed (folder, "Favourites.txt"), favourites)))
        loadFavourites();
}

std::vector<int> PresetManager::search (const juce::String& text) const
{
    return searchPresets (entries, text);
}

std::vector<PresetRow> PresetManager::buildRows (const juce::String& filter) const
{
    return buildPresetRows (entries, [this] (int index) { return isFavourite (index); }, filter);
}

juce::String PresetManager::categoryOf (const PresetEntry& entry)
{
    return kalvo::categoryOf (entry);
}

void PresetManager::setReferencePreset (const juce::String& name)
{
    // Init keeps an empty map, so every parameter is compared against its default.
    referenceName = name;
    referenceValues.clear();
    hasReference = false;

    if (name == initName)
    {
        hasReference = true;
        return;
    }
    if (name == defaultName)
    {
        // A missing or unreadable default file also leaves the map empty. This matches
        // loadDefaultFile, which then only resets.
        if (const auto content = readPresetFile (getDefaultFile()))
            referenceValues = valuesOf (content->snapshot);
        hasReference = true;
        return;
    }
    // Entries are searched forwards. A file that does not read passes the name on to a later
    // entry; with no match at all, hasReference stays false and the next check tries again.
    for (const auto& entry : entries)
    {
        if (entry.name != name)
            continue;
        if (entry.isFactory)
            referenceValues = valuesOf (factoryPresets[static_cast<size_t> (entry.factoryIndex)]);
        else if (const auto content = readPresetFile (entry.file))
            referenceValues = valuesOf (content->snapshot);
        else
            continue;
        hasReference = true;
        return;
    }
}

bool PresetManager::isPresetEdited()
{
    const auto name = getCurrentPresetName();
    // The reference is read only when the name has changed or something has cleared hasReference.
    if (name != referenceName || ! hasReference)
        setReferencePreset (name);
    if (! hasReference)
        return false;

    // A load never changes the preserved parameters, so they cannot make a preset edited.
    for (auto* parameter : settableParameters())
    {
        const auto id = parameter->getParameterID();
        if (isPreserved (id))
            continue;
        const auto found = referenceValues.find (id);
        // Reference values are plain values and are normalised here; a parameter with no stored
        // value is compared against its default. For a linear 0–100 range, 50.04 against a
        // reference of 50 differs by 0.0004 and is not edited, while 50.1 differs by 0.001 and is.
        const float reference = found != referenceValues.end() ? parameter->convertTo0to1 (found->second)
                                                                : parameter->getDefaultValue();
        // Automation can leave a switch between its positions: it counts as the position it acts as.
        const float current = parameter->convertTo0to1 (parameter->convertFrom0to1 (parameter->getValue()));
        if (std::abs (reference - current) > editedTolerance)
            return true;
    }
    return false;
}

} // namespace kalvo

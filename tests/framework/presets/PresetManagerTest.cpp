/*
 * Drives PresetManager through a small KalvoProcessor subclass whose user and shared folders are
 * redirected into a TemporaryFolder, checking the list of presets, loads and undo, saves, renames,
 * deletes, favourites, restored host states and the edited mark. The fixture builds the product
 * lazily in product(), so files written before the first call are in place when it is built, and
 * resetting instance gives a fresh product on the next call. makeProduct can also build a second
 * product on the same folders, which is how tests model two instances sharing one set of files.
 * Parameter edits go through set(), which wraps each one in a change gesture.
 */
#include "framework/presets/PresetManager.h"

#include "framework/presets/PresetFile.h"
#include "framework/processor/KalvoProcessor.h"
#include "framework/processor/Snapshot.h"
#include "tests/framework/presets/CaseName.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace
{
using kalvo::FactoryPreset;

// Three factory presets given as name, category, values and description; "Dark" sets only gain,
// "Bright" also lists autoGain, and "Shared" has an empty category.
std::vector<FactoryPreset> testFactoryPresets()
{
    return { { "Bright", "Mix", { { "gain", 6.0f }, { "mode", 2.0f }, { "autoGain", 1.0f } }, "A bright lift" },
             { "Dark", "Mix", { { "gain", -6.0f } }, "" },
             { "Shared", "", { { "freq", 5000.0f } }, "" } };
}

// A small product: a few parameters of each kind, "autoGain" among them.
class PresetProduct final : public kalvo::KalvoProcessor
{
public:
    // "Test" is the name written into saved presets' plugin attribute.
    PresetProduct() : KalvoProcessor (makeLayout(), "Test", testFactoryPresets()) {}

    // Five parameters: gain from -12 to 12 with default 0, a skewed freq from 20 to 20000 with
    // default 1000, a three-way mode choice, and two switches, autoGain and lift. Bypass is not
    // among them; the tests use bypassParameter from the base class.
    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "gain", 1 }, "Gain",
                                                                 juce::NormalisableRange<float> (-12.0f, 12.0f), 0.0f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "freq", 1 }, "Freq",
                                                                 juce::NormalisableRange<float> (20.0f, 20000.0f, 0.0f, 0.25f), 1000.0f));
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode",
                                                                  juce::StringArray { "A", "B", "C" }, 0));
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "autoGain", 1 }, "Auto Gain", false));
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "lift", 1 }, "Lift", false));
        return layout;
    }

    // No audio or editor is needed for preset handling, so these do nothing.
    void prepareEffect (double, int) override {}
    void processEffect (juce::AudioBuffer<float>&, const juce::AudioBuffer<float>*) override {}
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
};

class PresetManagerTest : public ::testing::Test
{
protected:
    // Where the files of the product named Test are expected, given the Documents folder that
    // makeProduct redirects into root.
    juce::File userFolder() const { return root.get().getChildFile ("Documents/Tovaran/Test"); }
    juce::File presetsFolder() const { return userFolder().getChildFile ("Presets"); }

    std::unique_ptr<PresetProduct> makeProduct() const
    {
        // The override holds only while the constructor runs, pointing documents at root/Documents
        // and shared data at root/share, where deleted files' Trash folder is expected.
        const kalvo::UserFolders::ScopedOverride folders ({ root.get().getChildFile ("Documents"), root.get().getChildFile ("share") });
        return std::make_unique<PresetProduct>();
    }

    // Builds the product on first use, so files a test writes beforehand are already on disk when
    // the manager first looks.
    PresetProduct& product()
    {
        if (instance == nullptr)
            instance = makeProduct();
        return *instance;
    }
    kalvo::PresetManager& manager() { return product().presetManager; }

    // Reads a parameter in its real units, e.g. gain -6 rather than the normalised 0.25.
    float value (const char* id) { return product().parameters.getParameter (id)->convertFrom0to1 (product().parameters.getParameter (id)->getValue()); }

    // Sets a real value inside a begin and end gesture, as a host edit would.
    void set (const char* id, float realValue)
    {
        auto* parameter = product().parameters.getParameter (id);
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (realValue));
        parameter->endChangeGesture();
    }

    // Writes a file straight into the Presets folder, making the folder if needed.
    void writePreset (const juce::String& fileName, const juce::String& text)
    {
        presetsFolder().createDirectory();
        presetsFolder().getChildFile (fileName).replaceWithText (text);
    }

    // Finds an entry by name and kind, so a user and a factory preset of the same name can be told
    // apart; -1 when none matches.
    int indexOf (const juce::String& name, bool factory)
    {
        const auto& entries = manager().getEntries();
        for (int i = 0; i < static_cast<int> (entries.size()); ++i)
            if (entries[static_cast<size_t> (i)].name == name && entries[static_cast<size_t> (i)].isFactory == factory)
                return i;
        return -1;
    }

    juce::String favouritesText() const { return userFolder().getChildFile ("Favourites.txt").loadFileAsString(); }

    TemporaryFolder root;
    std::unique_ptr<PresetProduct> instance;
};

TEST_F (PresetManagerTest, ListsFactoryPresetsFirstThenFilesSortedWithoutRegardToCase)
{
    writePreset ("beta.kalvopreset", "<SNAPSHOT description=\"second\"/>");
    writePreset ("Alpha.kalvopreset", "<SNAPSHOT/>");
    writePreset ("Gamma.txt", "<SNAPSHOT/>");
    presetsFolder().getChildFile ("Folder.kalvopreset").createDirectory();

    juce::StringArray listed;
    for (const auto& entry : manager().getEntries())
        listed.add (entry.name + "/" + entry.category + "/" + entry.description);
    // Factory presets come first in their given order, then the .kalvopreset files sorted without
    // regard to case, so "Alpha" precedes "beta". Gamma.txt and the directory named like a preset
    // are not listed, and user files get the category "User".
    EXPECT_EQ (listed.joinIntoString ("|"), "Bright/Mix/A bright lift|Dark/Mix/|Shared//|Alpha/User/|beta/User/second");
    // With nothing loaded yet there is no current index and the name shown is "Default".
    EXPECT_EQ (manager().getCurrentIndex(), -1);
    EXPECT_EQ (manager().getCurrentPresetName(), "Default");
}

TEST_F (PresetManagerTest, FactoryLoadStartsFromDefaultsKeepsAutoGainAndIsOneUndoStep)
{
    set ("freq", 300.0f);
    set ("autoGain", 1.0f);
    set ("mode", 1.0f);
    // Starts a new undo transaction so the setup edits stay separate from the loads undone below.
    product().undoManager.beginNewTransaction();
    product().bypassParameter->setValueNotifyingHost (1.0f);

    // "Dark" lists only gain, so freq and mode must go back to their defaults; the 0.5 tolerance
    // allows for round trips through the skewed freq range.
    manager().loadPreset (indexOf ("Dark", true));
    EXPECT_FLOAT_EQ (value ("gain"), -6.0f);
    EXPECT_NEAR (value ("freq"), 1000.0f, 0.5f) << "a parameter the preset does not list returns to its default";
    EXPECT_FLOAT_EQ (value ("mode"), 0.0f);
    EXPECT_FLOAT_EQ (value ("autoGain"), 1.0f) << "autoGain keeps its value across a load";
    EXPECT_TRUE (product().bypassParameter->get()) << "loads never touch bypass";
    EXPECT_EQ (manager().getCurrentPresetName(), "Dark");
    EXPECT_EQ (manager().getCurrentIndex(), indexOf ("Dark", true));

    manager().loadPreset (indexOf ("Bright", true));
    EXPECT_FLOAT_EQ (value ("autoGain"), 1.0f) << "a preset that lists autoGain does not change it either";

    // Each undo must revert one whole load: first to Dark's values, then to the edited state from
    // before Dark.
    ASSERT_TRUE (product().undoManager.undo());
    EXPECT_FLOAT_EQ (value ("gain"), -6.0f) << "one undo reverts the whole second load";
    EXPECT_FLOAT_EQ (value ("mode"), 0.0f);
    ASSERT_TRUE (product().undoManager.undo());
    EXPECT_NEAR (value ("freq"), 300.0f, 0.5f) << "one undo reverts the whole first load";
    EXPECT_FLOAT_EQ (value ("mode"), 1.0f);
    EXPECT_FLOAT_EQ (value ("gain"), 0.0f);
}

TEST_F (PresetManagerTest, DefaultAndInitLoadsAreNamedOneStepLoads)
{
    set ("gain", 3.0f);
    set ("autoGain", 1.0f);
    // With no Default.kalvopreset in the user folder, loading the default gives the parameter
    // defaults while still keeping autoGain.
    manager().loadDefaultPreset();
    EXPECT_FLOAT_EQ (value ("gain"), 0.0f) << "without a default file Load default gives the defaults";
    EXPECT_FLOAT_EQ (value ("autoGain"), 1.0f);
    EXPECT_EQ (manager().getCurrentPresetName(), "Default");
    EXPECT_EQ (product().undoManager.getUndoDescription(), "Load default");

    set ("gain", 4.0f);
    manager().loadInitPreset();
    EXPECT_FLOAT_EQ (value ("gain"), 0.0f);
    EXPECT_EQ (manager().getCurrentPresetName(), "Init");
    EXPECT_EQ (product().undoManager.getUndoDescription(), "Load init");
    ASSERT_TRUE (product().undoManager.undo());
    EXPECT_FLOAT_EQ (value ("gain"), 4.0f);
}

TEST_F (PresetManagerTest, SavedUserPresetLoadsBackUnderItsLegalName)
{
    set ("gain", 2.5f);
    set ("mode", 2.0f);
    // The typed name loses its outer blanks and its "/" and ":", so "  Vox/Lead: Hot " is saved as
    // "VoxLead Hot".
    ASSERT_TRUE (manager().saveUserPreset ("  Vox/Lead: Hot ", "for the lead"));
    const auto file = presetsFolder().getChildFile ("VoxLead Hot.kalvopreset");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (manager().getCurrentPresetName(), "VoxLead Hot");
    EXPECT_EQ (manager().getCurrentIndex(), indexOf ("VoxLead Hot", false));
    EXPECT_EQ (manager().getEntries()[static_cast<size_t> (indexOf ("VoxLead Hot", false))].description, "for the lead");

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("plugin"), "Test");
    EXPECT_EQ (xml->getIntAttribute ("formatVersion"), 1);
    EXPECT_EQ (xml->getStringAttribute ("savedBy"), "1.0.12");
    // The bypass parameter must not appear among the saved PARAM elements.
    EXPECT_EQ (xml->getChildByAttribute ("id", "bypass"), nullptr) << "bypass is never saved";

    // Loading Init first means the checks below can only pass if the user preset's own values are
    // applied.
    manager().loadInitPreset();
    manager().loadPreset (indexOf ("VoxLead Hot", false));
    EXPECT_FLOAT_EQ (value ("gain"), 2.5f);
    EXPECT_FLOAT_EQ (value ("mode"), 2.0f);
}

// A typed name and whether saving it should succeed.
struct HostileName
{
    const char* name;
    const char* typed;
    bool saves;
};

class HostilePresetNames : public PresetManagerTest, public ::testing::WithParamInterface<HostileName> {};

TEST_P (HostilePresetNames, NeverWriteOutsideThePresetsFolder)
{
    const auto& c = GetParam();
    EXPECT_EQ (manager().saveUserPreset (c.typed, {}), c.saves) << c.name << ": \"" << c.typed << "\"";

    // Lists every file anywhere under root; a save may leave exactly one, directly inside the
    // Presets folder.
    const auto written = root.get().findChildFiles (juce::File::findFiles, true, "*");
    EXPECT_EQ (written.size(), c.saves ? 1 : 0) << c.name;
    for (const auto& file : written)
        EXPECT_EQ (file.getParentDirectory(), presetsFolder()) << c.name << " wrote " << file.getFullPathName();
}

// Path-like names still save, ending up as legal names inside the Presets folder; names that are
// only dots or blanks, and a Windows device name, must fail.
INSTANTIATE_TEST_SUITE_P (
    Names, HostilePresetNames,
    ::testing::Values (
        HostileName { "parent", "../x", true },
        HostileName { "deep parent", "../../../../../../tmp/evil", true },
        HostileName { "absolute", "/tmp/evil", true },
        HostileName { "home", "~/evil", true },
        HostileName { "home of a user", "~root", true },
        HostileName { "only dots", "..", false },
        HostileName { "only blanks", "  \t ", false },
        HostileName { "windows device", "NUL", false }),
    CaseName());

TEST_F (PresetManagerTest, UnusableUserFolderMakesSavesFailWithNothingLost)
{
    presetsFolder().getParentDirectory().createDirectory();
    // A plain file stands where the Presets folder should be, so a save must fail and leave that
    // file's text unchanged.
    userFolder().getChildFile ("Presets").replaceWithText ("a file where the folder should be");
    EXPECT_FALSE (manager().saveUserPreset ("Other", {}));
    EXPECT_EQ (userFolder().getChildFile ("Presets").loadFileAsString(), "a file where the folder should be");

    // A non-empty directory stands where the default preset file goes, so saving a default must
    // fail and hasDefault stays false.
    userFolder().getChildFile ("Default.kalvopreset").createDirectory();
    userFolder().getChildFile ("Default.kalvopreset/inside").replaceWithText ("x");
    EXPECT_FALSE (manager().saveAsDefault()) << "a folder in the default's place is not replaced";
    EXPECT_FALSE (manager().hasDefault());
}

TEST_F (PresetManagerTest, SameNamedUserAndFactoryPresetsRevertToFactoryAndRefreshToUser)
{
    // A user preset named like the factory "Dark" but with gain 9 instead of -6.
    writePreset ("Dark.kalvopreset", "<SNAPSHOT><PARAM id=\"gain\" value=\"9\"/></SNAPSHOT>");
    manager().loadPreset (indexOf ("Dark", false));
    EXPECT_FLOAT_EQ (value ("gain"), 9.0f);

    manager().refreshPresets();
    EXPECT_EQ (manager().getCurrentIndex(), indexOf ("Dark", false)) << "a refresh picks the last entry of the name";
    manager().revertPreset();
    EXPECT_FLOAT_EQ (value ("gain"), -6.0f) << "revert loads the first entry of the name, the factory one";
}

// Adds a user preset so the list ends in a user entry; last is its index.
TEST_F (PresetManagerTest, StepWrapsAtBothEndsAndStartsFromTheEndsWithoutACurrentPreset)
{
    writePreset ("Zed.kalvopreset", "<SNAPSHOT/>");
    const int last = static_cast<int> (manager().getEntries().size()) - 1;
    // With no current preset, stepping back starts from the last entry and stepping on from the
    // last wraps to the first.
    manager().stepPreset (-1);
    EXPECT_EQ (manager().getCurrentIndex(), last);
    manager().stepPreset (+1);
    EXPECT_EQ (manager().getCurrentIndex(), 0);
    manager().stepPreset (-1);
    EXPECT_EQ (manager().getCurrentIndex(), last);
    // Loading Init leaves no current index again, so stepping forward starts from the first entry.
    manager().loadInitPreset();
    manager().stepPreset (+1);
    EXPECT_EQ (manager().getCurrentIndex(), 0);
}

TEST_F (PresetManagerTest, RenameKeepsTheFavouriteAndDeleteRemovesItAndTrashesTheFile)
{
    ASSERT_TRUE (manager().saveUserPreset ("Old", {}));
    manager().setFavourite (indexOf ("Old", false), true);
    manager().setFavourite (indexOf ("Bright", true), true);
    // Favourites are stored as keys in the order they were starred, "U:" for user presets and "F:"
    // for factory ones.
    EXPECT_EQ (favouritesText(), "U:Old\r\nF:Bright\r\n");

    ASSERT_TRUE (manager().renameUserPreset (indexOf ("Old", false), "New"));
    EXPECT_EQ (manager().getCurrentPresetName(), "New");
    EXPECT_TRUE (manager().isFavourite (indexOf ("New", false)));
    EXPECT_EQ (favouritesText(), "U:New\r\nF:Bright\r\n");

    ASSERT_TRUE (manager().saveUserPreset ("Taken", {}));
    EXPECT_FALSE (manager().renameUserPreset (indexOf ("New", false), "Taken")) << "a rename onto an existing name fails";
    // Factory presets can be neither renamed nor deleted.
    EXPECT_FALSE (manager().renameUserPreset (indexOf ("Bright", true), "Other")) << "factory presets cannot be renamed";
    EXPECT_FALSE (manager().deleteUserPreset (indexOf ("Bright", true)));

    ASSERT_TRUE (manager().deleteUserPreset (indexOf ("New", false)));
    EXPECT_EQ (indexOf ("New", false), -1);
    EXPECT_EQ (favouritesText(), "F:Bright\r\n");
    // The deleted file is moved into the Trash under the redirected shared folder, with a matching
    // .trashinfo entry, following the freedesktop trash layout.
    EXPECT_TRUE (root.get().getChildFile ("share/Trash/files/New.kalvopreset").existsAsFile()) << "deleted presets go to the trash";
    EXPECT_TRUE (root.get().getChildFile ("share/Trash/info/New.kalvopreset.trashinfo").existsAsFile());
}

// A change made through the second instance's manager and the favourites file expected after it.
struct OtherInstanceChange
{
    const char* name;
    std::function<void (kalvo::PresetManager&, int mine)> change;
    const char* favourites;
};

class FavouritesOfTwoInstances : public PresetManagerTest, public ::testing::WithParamInterface<OtherInstanceChange> {};

// Two instances share one favourites file; each change must keep what the other wrote since.
TEST_P (FavouritesOfTwoInstances, KeepWhatTheOtherInstanceChangedMeanwhile)
{
    const auto& c = GetParam();
    ASSERT_TRUE (manager().saveUserPreset ("Mine", {}));
    // The other instance is built after "Mine" is saved, so both list the same entries and share
    // one index for it.
    const auto other = makeProduct();
    manager().setFavourite (indexOf ("Bright", true), true);
    manager().setFavourite (indexOf ("Mine", false), true);

    // The index passed in comes from this instance's list, which matches the other's.
    c.change (other->presetManager, indexOf ("Mine", false));
    EXPECT_EQ (favouritesText(), juce::String (c.favourites)) << c.name << " in the other instance";
}

INSTANTIATE_TEST_SUITE_P (
    Changes, FavouritesOfTwoInstances,
    ::testing::Values (
        OtherInstanceChange { "star another preset", [] (kalvo::PresetManager& m, int) { m.setFavourite (1, true); }, // Dark
                              "F:Bright\r\nU:Mine\r\nF:Dark\r\n" },
        OtherInstanceChange { "rename the favourite", [] (kalvo::PresetManager& m, int mine) { m.renameUserPreset (mine, "Yours"); },
                              "F:Bright\r\nU:Yours\r\n" },
        OtherInstanceChange { "delete the favourite", [] (kalvo::PresetManager& m, int mine) { m.deleteUserPreset (mine); },
                              "F:Bright\r\n" }),
    CaseName());

// The host hands back a state that names its preset: the current entry is the one it names.
TEST_F (PresetManagerTest, CurrentIndexFollowsTheNameOfARestoredState)
{
    // "Gone" is saved and its state captured, then deleted, so goneState names a preset that is no
    // longer listed.
    ASSERT_TRUE (manager().saveUserPreset ("Gone", {}));
    juce::MemoryBlock goneState;
    product().getStateInformation (goneState);
    ASSERT_TRUE (manager().deleteUserPreset (indexOf ("Gone", false)));
    ASSERT_TRUE (manager().saveUserPreset ("Mine", {}));
    juce::MemoryBlock mineState;
    product().getStateInformation (mineState);
    ASSERT_TRUE (manager().saveUserPreset ("Other", {}));

    struct Case
    {
        const char* name;
        std::function<void()> restore;
        int current;
    };
    // Each case starts from "Other" loaded, so a current index of -1 or of "Mine" afterwards comes
    // from the restore alone.
    const Case cases[] {
        { "a listed preset's state", [&] { product().setStateInformation (mineState.getData(), (int) mineState.getSize()); },
          indexOf ("Mine", false) },
        { "a state of a preset no longer listed",
          [&] { product().setStateInformation (goneState.getData(), (int) goneState.getSize()); }, -1 },
        { "a listed preset's state in a new instance",
          [&]
          {
              // Dropping the instance makes the restore run on a freshly built product.
              instance.reset();
              product().setStateInformation (mineState.getData(), (int) mineState.getSize());
          },
          indexOf ("Mine", false) },
        { "Load default", [&] { manager().loadDefaultPreset(); }, -1 },
    };
    for (const auto& c : cases)
    {
        manager().loadPreset (indexOf ("Other", false));
        c.restore();
        EXPECT_EQ (manager().getCurrentIndex(), c.current) << "after " << c.name;
    }

    manager().loadPreset (indexOf ("Bright", true));
    product().setStateInformation (mineState.getData(), (int) mineState.getSize());
    // The list is Bright, Dark, Shared, Mine, Other, so one step on from "Mine" lands on "Other".
    manager().stepPreset (+1);
    EXPECT_EQ (manager().getCurrentPresetName(), "Other") << "stepping goes on from the preset the state names";
}

TEST_F (PresetManagerTest, AFavouriteThatCannotBeStoredIsNotShownAsOne)
{
    struct Case
    {
        const char* name;
        std::function<void (const juce::File& userFolder)> block;
    };
    // Two ways of making the favourites file impossible to write: a directory in its place, or a
    // plain file where the user folder should be.
    const Case cases[] {
        { "a folder in the favourites file's place",
          [] (const juce::File& u) { u.getChildFile ("Favourites.txt").getChildFile ("inside").create(); } },
        { "a file in the user folder's place", [] (const juce::File& u) { u.replaceWithText ("not a folder"); } },
    };
    for (const auto& c : cases)
    {
        // Each case starts from a fresh product and an emptied user folder.
        instance.reset();
        userFolder().deleteRecursively();
        userFolder().getParentDirectory().createDirectory();
        c.block (userFolder());
        manager().setFavourite (indexOf ("Bright", true), true);
        EXPECT_FALSE (manager().isFavourite (indexOf ("Bright", true))) << "with " << c.name;
    }
}

TEST_F (PresetManagerTest, DefaultIsLoadedAtConstructionWithNothingToUndoAndClearedToTheTrash)
{
    set ("gain", 7.0f);
    set ("autoGain", 1.0f);
    ASSERT_TRUE (manager().saveAsDefault());
    EXPECT_TRUE (manager().hasDefault());
    // The saved default carries no description attribute.
    EXPECT_FALSE (juce::parseXML (userFolder().getChildFile ("Default.kalvopreset"))->hasAttribute ("description"));

    // A new instance must start from the saved default, autoGain included, with nothing marked
    // edited and nothing to undo.
    instance.reset();
    EXPECT_FLOAT_EQ (value ("gain"), 7.0f) << "a new instance starts from the user default";
    EXPECT_FLOAT_EQ (value ("autoGain"), 1.0f) << "autoGain included: a new instance has no value of its own to keep";
    EXPECT_FALSE (manager().isPresetEdited());
    EXPECT_FALSE (product().undoManager.canUndo());

    // Clearing the default moves its file into the Trash rather than deleting it.
    EXPECT_TRUE (manager().clearDefault());
    EXPECT_FALSE (manager().hasDefault());
    EXPECT_TRUE (root.get().getChildFile ("share/Trash/files/Default.kalvopreset").existsAsFile());
}

TEST_F (PresetManagerTest, EditedMarkAppearsBeyondTheToleranceAndClearsWhenMovedBack)
{
    // Bright sets gain to 6, which is 0.75 in normalised units on the -12 to 12 range.
    manager().loadPreset (indexOf ("Bright", true));
    EXPECT_FALSE (manager().isPresetEdited());

    auto* gain = product().parameters.getParameter ("gain");
    const float loaded = gain->getValue();
    // Moves are in normalised units: 0.7504 stays unedited, while 0.7506 below is an edit, so the
    // tolerance lies between 4e-4 and 6e-4.
    gain->setValueNotifyingHost (loaded + 4.0e-4f);
    EXPECT_FALSE (manager().isPresetEdited()) << "a move of 4e-4 stays within the tolerance";
    gain->setValueNotifyingHost (loaded + 6.0e-4f);
    EXPECT_TRUE (manager().isPresetEdited()) << "a move of 6e-4 is an edit";
    gain->setValueNotifyingHost (loaded);
    EXPECT_FALSE (manager().isPresetEdited());

    set ("autoGain", 1.0f);
    EXPECT_FALSE (manager().isPresetEdited()) << "autoGain is kept by every load, so it never makes a preset edited";

    // After Init, the reference is the defaults, so moving mode from 0 to 1 marks an edit.
    manager().loadInitPreset();
    EXPECT_FALSE (manager().isPresetEdited());
    set ("mode", 1.0f);
    EXPECT_TRUE (manager().isPresetEdited());
}

TEST_F (PresetManagerTest, TheEditedMarkComparesWithThePresetAsAnotherInstanceLastSavedIt)
{
    // A second product on the same folders stands in for another instance saving files this one
    // has loaded.
    const auto other = makeProduct();
    auto* otherGain = other->parameters.getParameter ("gain");
    const auto saveInTheOtherInstance = [&] (float gain, const std::function<bool()>& save)
    {
        otherGain->setValueNotifyingHost (otherGain->convertTo0to1 (gain));
        ASSERT_TRUE (save());
    };

    manager().loadDefaultPreset();
    ASSERT_FALSE (manager().isPresetEdited());
    // The other instance saves a Default with gain -3 after this one loaded the parameter
    // defaults.
    saveInTheOtherInstance (-3.0f, [&] { return other->presetManager.saveAsDefault(); });
    manager().loadDefaultPreset();
    EXPECT_FLOAT_EQ (value ("gain"), -3.0f);
    EXPECT_FALSE (manager().isPresetEdited()) << "the setting is the Default just loaded";

    set ("gain", 2.0f);
    ASSERT_TRUE (manager().saveUserPreset ("Shared Vox", {}));
    ASSERT_FALSE (manager().isPresetEdited());
    // The other instance overwrites "Shared Vox" with gain 7; revert must load the file as it now
    // is and compare against that.
    saveInTheOtherInstance (7.0f, [&] { return other->presetManager.saveUserPreset ("Shared Vox", {}); });
    manager().revertPreset();
    EXPECT_FLOAT_EQ (value ("gain"), 7.0f);
    EXPECT_FALSE (manager().isPresetEdited()) << "the setting is the preset just reverted to";
}

TEST_F (PresetManagerTest, APresetBeingWrittenByAnotherInstanceIsNeverListedTwice)
{
    presetsFolder().createDirectory();
    const auto snapshot = kalvo::makeSnapshot (product().parameters);
    std::atomic<bool> stop { false };
    // Rewrites the same preset in a loop, as another instance saving repeatedly would.
    std::thread otherInstance ([&]
    {
        while (! stop)
            kalvo::writePresetFile (presetsFolder().getChildFile ("Bass.kalvopreset"), snapshot);
    });
    juce::StringArray strays;
    // Up to 1000 refreshes while the writes run; the loop stops at the first scan that lists any
    // user name but "Bass".
    for (int scan = 0; scan < 1000 && strays.isEmpty(); ++scan)
    {
        manager().refreshPresets();
        for (const auto& entry : manager().getEntries())
            if (! entry.isFactory && entry.name != "Bass")
                strays.add (entry.name);
    }
    stop = true;
    otherInstance.join();
    EXPECT_TRUE (strays.isEmpty()) << strays.joinIntoString (", ");
    // Once the writer stops, the Presets folder must hold only Bass.kalvopreset.
    EXPECT_EQ (presetsFolder().getNumberOfChildFiles (juce::File::findFiles), 1) << "nothing of the writes is left behind";
}

TEST_F (PresetManagerTest, ASwitchAutomatedBetweenItsPositionsIsNoEditOfThePositionItShows)
{
    auto* lift = product().parameters.getParameter ("lift");
    // A normalised 0.8 counts as on for the switch, and the preset saves it as on.
    lift->setValueNotifyingHost (0.8f);
    ASSERT_TRUE (manager().saveUserPreset ("Lifted", {}));
    EXPECT_FALSE (manager().isPresetEdited()) << "a switch at 0.8 is on, as the saved preset holds it";

    // At 0.3 the switch reads off, which differs from the saved on.
    lift->setValueNotifyingHost (0.3f);
    EXPECT_TRUE (manager().isPresetEdited()) << "at 0.3 it is off";
}

TEST_F (PresetManagerTest, BadPresetFilesLoadNothingButBecomeCurrent)
{
    // A truncated file that cannot be read as a preset.
    writePreset ("Broken.kalvopreset", "<SNAPSHOT><PARAM id=\"gain\" value=\"3\"");
    // Holds an out-of-range gain, an unknown id, a non-numeric mode and a bypass entry.
    writePreset ("Odd.kalvopreset", "<SNAPSHOT><PARAM id=\"gain\" value=\"1e9\"/><PARAM id=\"nothing\" value=\"1\"/>"
                                    "<PARAM id=\"mode\" value=\"many\"/><PARAM id=\"bypass\" value=\"1\"/></SNAPSHOT>");
    set ("gain", 1.0f);
    set ("mode", 1.0f);

    manager().loadPreset (indexOf ("Broken", false));
    // The unreadable preset leaves the earlier gain of 1 in place, yet still becomes the current
    // preset.
    EXPECT_FLOAT_EQ (value ("gain"), 1.0f) << "an unreadable preset changes nothing";
    EXPECT_EQ (manager().getCurrentPresetName(), "Broken");

    manager().loadPreset (indexOf ("Odd", false));
    EXPECT_FLOAT_EQ (value ("gain"), 12.0f) << "an out-of-range value is clamped";
    // Mode ends at its default 0, not the 1 set before, because the load starts from defaults and
    // the bad value is skipped.
    EXPECT_FLOAT_EQ (value ("mode"), 0.0f) << "a non-numeric value is skipped and the default stays";
    EXPECT_FALSE (product().bypassParameter->get());
}

TEST_F (PresetManagerTest, SearchAndRowsPutFavouritesFirst)
{
    writePreset ("Bright Keys.kalvopreset", "<SNAPSHOT description=\"lift\"/>");
    manager().setFavourite (indexOf ("Bright Keys", false), true);
    // The list is Bright, Dark, Shared, Bright Keys; "bright lift" matches Bright (name plus
    // description "A bright lift") at 0 and Bright Keys (name plus description "lift") at 3.
    EXPECT_EQ (manager().search ("bright lift"), (std::vector<int> { 0, 3 }));
    const auto rows = manager().buildRows ("bright lift");
    // A header row counting the matches, then the favourite Bright Keys ahead of Bright.
    ASSERT_EQ (rows.size(), 3u);
    EXPECT_EQ (rows[0].text, "2 presets");
    EXPECT_EQ (rows[1].text, "Bright Keys");
    EXPECT_EQ (rows[2].text, "Bright");
    // Entry 2 is "Shared", whose empty category is shown as "Factory".
    EXPECT_EQ (kalvo::PresetManager::categoryOf (manager().getEntries()[2]), "Factory");
}

TEST_F (PresetManagerTest, JunkFavouritesAndBadIndicesAreHarmless)
{
    userFolder().createDirectory();
    // Blank lines, a repeated key and a line that is no key; "F:Dark" still reads as a favourite.
    userFolder().getChildFile ("Favourites.txt").replaceWithText ("\n\nF:Dark\nF:Dark\n  \ngarbage\n");
    EXPECT_TRUE (manager().isFavourite (indexOf ("Dark", true)));
    manager().setFavourite (indexOf ("Dark", true), false);
    EXPECT_FALSE (manager().isFavourite (indexOf ("Dark", true))) << "a repeated key goes with one removal";
    // Removing Dark drops both copies of its key, and the rewrite keeps the unknown line, now
    // ending in CR LF.
    EXPECT_EQ (favouritesText(), "garbage\r\n");

    // Out-of-range indices must be ignored: no load, an empty key, and false from rename and
    // delete, leaving the name "Default".
    manager().loadPreset (99);
    manager().loadPreset (-2);
    EXPECT_EQ (manager().favouriteKey (99), "");
    EXPECT_FALSE (manager().renameUserPreset (99, "x"));
    EXPECT_FALSE (manager().deleteUserPreset (-1));
    EXPECT_EQ (manager().getCurrentPresetName(), "Default");
}
} // namespace

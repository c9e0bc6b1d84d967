/*
 * Tests the preset browser popup against an isolated product whose PresetManager holds factory
 * presets in Mix, Vocal and Master categories, plus any user presets a test saves. The fixture
 * opens a fresh browser under an anchor in an 800 by 600 window, types into its search box,
 * presses keys there and clicks rows by distance from the right edge. It then reads the rows,
 * selection, hover and actions menu. Loading, favourites, the default and deletion all go through
 * the manager, so tests check both the browser's view and the manager's state.
 */
#include "PresetProduct.h"
#include "RenderSupport.h"
#include "WidgetSupport.h"

#include "framework/interface/PresetBrowser.h"
#include "framework/interface/Theme.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
class PresetBrowserTest : public ::testing::Test
{
protected:
    PresetBrowserTest()
    {
        test::useProductSkin();
        window.setBounds (0, 0, 800, 600);
        window.addAndMakeVisible (anchor);
        anchor.setBounds (200, 0, 238, 34);
    }

    PresetBrowser& open()
    {
        // Each call replaces any earlier browser, so a loop that opens once per case gets a list
        // built from the manager's current state.
        browser = std::make_unique<PresetBrowser> (product(), anchor);
        browser->onClose = [this] { ++closes; };
        window.addAndMakeVisible (*browser);
        browser->setBounds (0, 40, 400, 430);
        return *browser;
    }

    test::PresetProduct& product() { return *isolated.product; }
    PresetManager& presets() { return product().presetManager; }
    int indexOf (const juce::String& name) const { return isolated.indexOf (name); }

    juce::String selectedName()
    {
        const auto entry = browser->getSelectedEntry();
        // getSelectedEntry is an index into the manager's entries, not a row number; below 0
        // nothing is selected.
        return entry < 0 ? juce::String ("none") : presets().getEntries()[static_cast<size_t> (entry)].name;
    }

    // The rows as "# Header | Preset | ...".
    juce::String rowTexts() const
    {
        juce::StringArray texts;
        for (const auto& row : browser->getRows())
            texts.add ((row.isHeader ? "# " : "") + row.text);
        return texts.joinIntoString (" | ");
    }

    // Text changes reach the browser through a message the field posts to itself.
    void type (const juce::String& text)
    {
        browser->getSearchBox().setText (text, true);
        test::runPostedMessages();
    }
    // Keys are sent to the search box, which is how these tests drive all keyboard navigation; the
    // result says whether the key was consumed.
    bool press (int keyCode) { return browser->getSearchBox().keyPressed (juce::KeyPress (keyCode)); }

    int rowOf (const juce::String& name) const
    {
        const auto& rows = browser->getRows();
        // Returns the first matching preset row, so when a preset is also a favourite it finds the
        // copy under Favourites.
        for (size_t i = 0; i < rows.size(); ++i)
            if (! rows[i].isHeader && rows[i].text == name)
                return static_cast<int> (i);
        return -1;
    }

    juce::ListBox& list() { return *test::findTitled<juce::ListBox> (*browser, {}); }
    PresetBrowser::Key& key (const juce::String& label) { return *test::findTitled<PresetBrowser::Key> (*browser, label); }

    void clickRowAt (const juce::String& name, int fromRight)
    {
        const auto row = rowOf (name);
        const auto width = list().getRowPosition (row, true).getWidth();
        // The click lands 10 px down the row and fromRight px from its right edge, so small values
        // hit the star zone.
        browser->listBoxItemClicked (row, test::mouseAt (*browser, (float) (width - fromRight), 10.0f));
    }

    std::vector<int> actionIds()
    {
        std::vector<int> ids;
        const auto menu = browser->createActionsMenu();
        juce::PopupMenu::MenuItemIterator items (menu);
        while (items.next())
            if (items.getItem().itemID != 0)
                ids.push_back (items.getItem().itemID);
        return ids;
    }

    test::IsolatedPresetProduct isolated;
    juce::Component window, anchor;
    std::unique_ptr<PresetBrowser> browser;
    int closes = 0;
};

TEST_F (PresetBrowserTest, LaysOutSearchListAndKeys)
{
    open();
    // A 10 px margin all round: the search box is 380 wide, the list runs from y 50 to 384, and
    // five 71 px keys with 6 px gaps sit at y 392, ending at 430 - 10.
    EXPECT_EQ (browser->getSearchBox().getBounds(), juce::Rectangle<int> (10, 10, 380, 32));
    EXPECT_EQ (list().getBounds(), juce::Rectangle<int> (10, 50, 380, 334));
    int x = 10;
    for (const auto* label : { "Default", "Init", "Revert", "Save...", "More..." })
    {
        EXPECT_EQ (key (label).getBounds(), juce::Rectangle<int> (x, 392, 71, 28)) << label;
        x += 77;
    }
}

TEST_F (PresetBrowserTest, OpeningRescansTheFolderAndSelectsTheCurrentPreset)
{
    presets().loadPreset (indexOf ("Warm"));
    ASSERT_TRUE (presets().saveUserPreset ("Mine", {}));
    const auto folder = presets().getPresetsFolder();
    // Added is copied on disk without the manager's knowledge, so it can be listed only if opening
    // the browser rescans the folder.
    ASSERT_TRUE (folder.getChildFile ("Mine.kalvopreset").copyFileTo (folder.getChildFile ("Added.kalvopreset")));
    presets().loadPreset (indexOf ("Warm"));

    open();
    EXPECT_GE (rowOf ("Added"), 0) << "a file added while the browser was closed is listed";
    EXPECT_EQ (selectedName(), "Warm");
}

TEST_F (PresetBrowserTest, FiltersAtEachKeystroke)
{
    struct Case
    {
        const char* name;
        const char* filter;
        const char* rows;
    };
    // An active filter puts its matches under one count header, singular for one, with no category
    // headers; an empty filter groups every preset under Mix, Vocal and Master.
    const Case cases[] {
        { "a name", "pol", "# 1 preset | Polish" },
        { "a category", "vocal", "# 4 presets | Air | Presence | Sibilance | Body" },
        { "no match", "zzz", "# No presets match" },
        { "no filter groups by category", "",
          "# Mix | Bright | Dark | Warm | Wide | # Vocal | Air | Presence | Sibilance | Body | # Master | Glue | Polish "
          "| Loud | Soft" },
    };
    open();
    for (const auto& c : cases)
    {
        // The cases run in order on one browser, so each filter replaces the previous one.
        type (c.filter);
        EXPECT_EQ (rowTexts(), c.rows) << c.name << " (filter \"" << c.filter << "\")";
    }
}

TEST_F (PresetBrowserTest, ShowsEachPresetsCategoryOnlyWhileFiltering)
{
    open();
    const auto render = [this]
    {
        return test::renderAt (372, 28, 1.0f, [this] (juce::Graphics& g)
                               { browser->paintListBoxItem (rowOf ("Air"), g, 372, 28, false); });
    };
    // The Air row is painted alone at 372 by 28 before and after the filter; rowOf finds it again
    // because the filter changes its index.
    const auto plain = render();
    type ("air");
    const auto filtered = render();
    // The category sits right-aligned before the star slot, which starts 44 px from the right edge.
    EXPECT_EQ (test::paintedBounds (plain.getClippedImage ({ 250, 0, 78, 28 })), juce::Rectangle<int>())
        << "no category text without a filter";
    EXPECT_FALSE (test::paintedBounds (filtered.getClippedImage ({ 250, 0, 78, 28 })).isEmpty())
        << "the category \"Vocal\" is drawn while filtering";
}

TEST_F (PresetBrowserTest, ArrowAndPageKeysStepThroughPresetsSkippingHeaders)
{
    struct Case
    {
        const char* name;
        const char* from;
        std::vector<int> keys;
        const char* expected;
        bool favourites = false; // Dark and Glue: # Favourites | Dark | Glue | # Mix | Bright | Dark | Warm | ...
    };
    // Page Down from Bright passes Dark, Warm, Wide, Air, Presence, Sibilance and Body and stops
    // on Glue: eight presets, with headers not counted. Page Up from Soft likewise lands on Wide.
    // With favourites, the selection moves by row, so two Downs from Bright reach Warm through
    // Dark's row under Mix instead of jumping back to the Dark on top.
    const Case cases[] {
        { "Down moves one preset", "Bright", { juce::KeyPress::downKey }, "Dark" },
        { "Down crosses a header", "Wide", { juce::KeyPress::downKey }, "Air" },
        { "Up stops at the first", "Bright", { juce::KeyPress::upKey }, "Bright" },
        { "Page Down moves eight presets", "Bright", { juce::KeyPress::pageDownKey }, "Glue" },
        { "Page Down stops at the last", "Bright",
          { juce::KeyPress::pageDownKey, juce::KeyPress::pageDownKey }, "Soft" },
        { "Page Up moves eight back", "Soft", { juce::KeyPress::pageUpKey }, "Wide" },
        { "Down from the first favourite", "Dark", { juce::KeyPress::downKey }, "Glue", true },
        { "Up from the second favourite", "Glue", { juce::KeyPress::upKey }, "Dark", true },
        { "Down from the last favourite", "Glue", { juce::KeyPress::downKey }, "Bright", true },
        { "Up into the favourites and on", "Bright", { juce::KeyPress::upKey, juce::KeyPress::upKey }, "Dark", true },
        { "Down past a favourite's category row", "Bright", { juce::KeyPress::downKey, juce::KeyPress::downKey },
          "Warm", true },
        { "Up past a favourite's category row", "Warm", { juce::KeyPress::upKey, juce::KeyPress::upKey }, "Bright",
          true },
    };
    for (const auto& c : cases)
    {
        // Both favourites are set or cleared in every case, so no case inherits the previous one's
        // list.
        for (const auto* favourite : { "Dark", "Glue" })
            presets().setFavourite (indexOf (favourite), c.favourites);
        // Opening selects the current preset; for a favourite it selects the copy under
        // Favourites, as the cases starting from Dark and Glue show.
        presets().loadPreset (indexOf (c.from));
        open();
        for (const auto keyCode : c.keys)
            EXPECT_TRUE (press (keyCode)) << c.name << ": the key is consumed";
        EXPECT_EQ (selectedName(), c.expected) << c.name;
        EXPECT_EQ (presets().getCurrentIndex(), indexOf (c.from)) << c.name << ": stepping only selects";
    }
}

TEST_F (PresetBrowserTest, ReturnLoadsTheSelectionAsOneUndoStepAndCloses)
{
    presets().loadPreset (indexOf ("Bright"));
    // With the history cleared, the load must be the only undoable step afterwards.
    product().undoManager.clearUndoHistory();
    open();
    press (juce::KeyPress::downKey);
    // Down selects Dark and Return loads it, taking gain from Bright's 1 to Dark's 2.
    press (juce::KeyPress::returnKey);

    EXPECT_EQ (presets().getCurrentPresetName(), "Dark");
    EXPECT_FLOAT_EQ (product().gain(), 2.0f);
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (product().undoManager.getUndoDescription(), "Load preset");
    product().undo();
    EXPECT_FLOAT_EQ (product().gain(), 1.0f) << "one undo brings back Bright's gain";
    EXPECT_FALSE (product().undoManager.canUndo()) << "the load was one step";
}

TEST_F (PresetBrowserTest, EscapeAndAnEmptyResultCloseWithoutLoading)
{
    presets().loadPreset (indexOf ("Bright"));
    open();
    press (juce::KeyPress::downKey);
    // Escape reports a close through onClose; the browser object itself stays alive in the fixture
    // and is used again below.
    press (juce::KeyPress::escapeKey);
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (presets().getCurrentPresetName(), "Bright") << "Escape";

    // zzz matches nothing, so nothing is selected and Return has nothing to load.
    type ("zzz");
    EXPECT_EQ (browser->getSelectedEntry(), -1);
    press (juce::KeyPress::returnKey);
    EXPECT_EQ (closes, 2);
    EXPECT_EQ (presets().getCurrentPresetName(), "Bright") << "Return with nothing listed";
}

TEST_F (PresetBrowserTest, AClickLoadsAndTheStarZoneTogglesTheFavourite)
{
    open();
    // 100 px from the right edge lies well left of the star zone.
    clickRowAt ("Warm", 100);
    EXPECT_EQ (presets().getCurrentPresetName(), "Warm") << "a click left of the star zone loads";
    EXPECT_EQ (closes, 0) << "the browser stays open after a click";

    clickRowAt ("Glue", 10);
    EXPECT_TRUE (presets().isFavourite (indexOf ("Glue"))) << "a click in the right-most 30 px favours";
    EXPECT_EQ (presets().getCurrentPresetName(), "Warm") << "the star zone does not load";
    // The rows are read after the manager's pending change message is delivered.
    presets().dispatchPendingMessages();
    EXPECT_TRUE (rowTexts().startsWith ("# Favourites | Glue | # Mix")) << "the favourite is listed on top after the change message";

    // rowOf now finds Glue under Favourites, and a star click there turns the same preset off
    // again.
    clickRowAt ("Glue", 10);
    EXPECT_FALSE (presets().isFavourite (indexOf ("Glue"))) << "a second star click removes it";
}

TEST_F (PresetBrowserTest, FavouritingARowKeepsThatRowInView)
{
    presets().loadPreset (indexOf ("Soft"));
    open();
    // Soft is current, so the list opens scrolled down to it before its star is clicked.
    clickRowAt ("Soft", 10);
    presets().dispatchPendingMessages();
    ASSERT_TRUE (rowTexts().startsWith ("# Favourites | Soft | # Mix"));

    // Soft's own row is now the seventeenth; the list shows 334 px of it.
    const auto viewTop = list().getViewport()->getViewPositionY();
    // Soft's row now spans 16 × 28 = 448 to 476, so any view top from 142 to 448 keeps the whole
    // row inside the 334 px list.
    EXPECT_LE (viewTop, 16 * 28);
    EXPECT_GE (viewTop + 334, 17 * 28) << "the list does not jump to the new favourites row at the top";
}

TEST_F (PresetBrowserTest, AFavouritesStarIsFilled)
{
    presets().setFavourite (indexOf ("Dark"), true);
    open();
    const auto starCentre = [this] (const juce::String& name)
    {
        const auto row = rowOf (name);
        const auto image = test::renderAt (372, 28, 1.0f, [this, row] (juce::Graphics& g)
                                           { browser->paintListBoxItem (row, g, 372, 28, false); });
        // x 348 is 24 px from the right edge, the star's centre: a favourite paints it in the
        // accent text colour, while an outlined star leaves it transparent.
        return image.getPixelAt (372 - 24, 14);
    };
    EXPECT_EQ (starCentre ("Dark"), theme().accentTextColour()) << "a favourite's star is filled with the accent";
    EXPECT_EQ (starCentre ("Warm").getAlpha(), 0) << "another star is only outlined";
}

TEST_F (PresetBrowserTest, OpensScrolledSoThatTheCurrentPresetShows)
{
    struct Case
    {
        const char* current;
        int viewTop;
    };
    // Fifteen rows of 28 px in a list 334 px tall: eleven and a bit fit.
    const Case cases[] { { "Dark", 0 }, { "Loud", 13 * 28 + 28 - 334 }, { "Soft", 15 * 28 - 334 } };
    // Dark is visible at the top, so no scroll. Loud's row 13 ends at 392, so the view scrolls 392
    // - 334 = 58 to show its bottom edge. Soft, last of 15 rows, needs 420 - 334 = 86, the full
    // scroll.
    for (const auto& c : cases)
    {
        presets().loadPreset (indexOf (c.current));
        open();
        EXPECT_EQ (list().getViewport()->getViewPositionY(), c.viewTop) << c.current;
    }
}

TEST_F (PresetBrowserTest, HoverFollowsTheMouseOverPresetRowsOnly)
{
    open();
    struct Case
    {
        const char* name;
        int row;
        const char* hovered;
    };
    const Case cases[] {
        { "a preset row", rowOf ("Dark"), "Dark" },
        { "a header row", 0, nullptr },
        { "another preset row", rowOf ("Wide"), "Wide" },
    };
    for (const auto& c : cases)
    {
        // row × 28 + 14 is the middle of that row in the list's coordinates; the header at row 0
        // clears the hover.
        browser->mouseMove (test::mouseAt (list(), 50.0f, (float) (c.row * 28 + 14)));
        EXPECT_EQ (browser->getHoveredEntry(), c.hovered != nullptr ? indexOf (c.hovered) : -1) << c.name;
    }
    // y 500 lies below the 334 px list.
    browser->mouseExit (test::mouseAt (list(), 50.0f, 500.0f));
    EXPECT_EQ (browser->getHoveredEntry(), -1) << "leaving the list clears the hover";
}

TEST_F (PresetBrowserTest, ClosesOnClicksOutsideItAndTheAnchorInTheSameWindow)
{
    // otherWindow is never added to window, so its child sits under a separate top-level
    // component.
    juce::Component sibling, otherWindow, inOtherWindow;
    window.addAndMakeVisible (sibling);
    otherWindow.addAndMakeVisible (inOtherWindow);
    open();

    struct Case
    {
        const char* name;
        juce::Component* target;
        int closes;
    };
    const Case cases[] {
        { "the browser itself", browser.get(), 0 },
        { "the search box", &browser->getSearchBox(), 0 },
        { "the anchor", &anchor, 0 },
        { "another window", &inOtherWindow, 0 },
        { "elsewhere in the window", &sibling, 1 },
    };
    for (const auto& c : cases)
    {
        // closes is reset so each case counts only its own click.
        closes = 0;
        // Each click goes to the browser's own mouseDown but the event names its target, so the
        // result depends on where the target sits: in the browser, on the anchor, in another
        // top-level component or elsewhere in the window.
        browser->mouseDown (test::mouseAt (*c.target, 1.0f, 1.0f));
        EXPECT_EQ (closes, c.closes) << "a click on " << c.name;
    }
}

TEST_F (PresetBrowserTest, ActionsMenuOffersWhatTheCurrentPresetAllows)
{
    ASSERT_TRUE (presets().saveUserPreset ("Mine", {}));
    struct Case
    {
        const char* name;
        std::function<void()> setUp;
        std::vector<int> items;
    };
    // The ids, as the texts and handlePresetAction tests show: 1 toggles the favourite, 2 renames,
    // 3 deletes, 4 uses the current settings as default, 5 resets the default and 6 shows the
    // folder. Factory presets lack 2 and 3, no current preset also lacks 1, and 5 appears with a
    // user default. The cases share one browser and run in order, so the last starts from Init.
    const Case cases[] {
        { "a factory preset", [this] { presets().loadPreset (indexOf ("Bright")); }, { 1, 4, 6 } },
        { "a user preset", [this] { presets().loadPreset (indexOf ("Mine")); }, { 1, 2, 3, 4, 6 } },
        { "no current preset", [this] { presets().loadInitPreset(); }, { 4, 6 } },
        { "with a user default", [this] { presets().saveAsDefault(); }, { 4, 5, 6 } },
    };
    open();
    for (const auto& c : cases)
    {
        c.setUp();
        EXPECT_EQ (actionIds(), c.items) << c.name;
    }
}

TEST_F (PresetBrowserTest, ActionsMenuTextsNameTheCurrentPreset)
{
    ASSERT_TRUE (presets().saveUserPreset ("Mine", {}));
    presets().setFavourite (indexOf ("Mine"), true);
    open();
    juce::StringArray texts;
    const auto menu = browser->createActionsMenu();
    juce::PopupMenu::MenuItemIterator items (menu);
    while (items.next())
        if (! items.getItem().isSeparator)
            texts.add (items.getItem().text);
    // Mine is a favourite, so the first item reads Remove; no default exists yet, so there is no
    // reset item.
    EXPECT_EQ (texts, juce::StringArray ({ "Remove \"Mine\" from favourites", "Rename \"Mine\"...",
                                           "Delete \"Mine\" (to Recycle Bin)", "Use current settings as Default",
                                           "Show presets folder" }));
}

TEST_F (PresetBrowserTest, ActionsActOnTheEntryTheMenuWasBuiltFor)
{
    ASSERT_TRUE (presets().saveUserPreset ("Mine", {}));
    const auto mine = indexOf ("Mine");
    open();

    // Each action receives the entry index the menu was built for.
    browser->handlePresetAction (1, mine);
    EXPECT_TRUE (presets().isFavourite (mine)) << "1 toggles the favourite";

    std::vector<juce::String> calls;
    browser->onClose = [&calls] { calls.push_back ("close"); };
    browser->onRename = [&calls] (int index) { calls.push_back ("rename " + juce::String (index)); };
    browser->handlePresetAction (2, mine);
    EXPECT_EQ (calls, (std::vector<juce::String> { "close", "rename " + juce::String (mine) }))
        << "2 closes the browser, then asks for the rename";

    browser->handlePresetAction (4, mine);
    EXPECT_TRUE (presets().hasDefault()) << "4 stores the default";
    EXPECT_EQ (presets().getCurrentPresetName(), "Default") << "4 then loads it";
    browser->handlePresetAction (5, mine);
    EXPECT_FALSE (presets().hasDefault()) << "5 resets the default";

    // Delete runs last, after the default actions, and removes Mine from the entries, so indexOf
    // now returns -1.
    browser->handlePresetAction (3, mine);
    EXPECT_EQ (indexOf ("Mine"), -1) << "3 deletes the user preset";
    EXPECT_TRUE (isolated.trashFiles().getChildFile ("Mine.kalvopreset").existsAsFile()) << "into the trash";
    EXPECT_FALSE (presets().getUserFolder().getChildFile ("Favourites.txt").loadFileAsString().contains ("U:Mine"))
        << "its favourite goes with it";
}

TEST_F (PresetBrowserTest, ADefaultThatCannotBeWrittenLeavesTheSettingAlone)
{
    presets().loadPreset (indexOf ("Bright"));
    product().editGain (7.0f);
    ASSERT_TRUE (presets().getUserFolder().getChildFile ("Default.kalvopreset").createDirectory().wasOk())
        << "a folder where the default file would go makes the write fail";
    open();
    juce::String reported;
    browser->onFailure = [&reported] (const juce::String& title, const juce::String&) { reported = title; };
    // Action 4 on the current Bright entry tries to write the default; with the write failing, it
    // must neither load Init nor leave a default behind.
    browser->handlePresetAction (4, presets().getCurrentIndex());
    EXPECT_FALSE (presets().hasDefault());
    EXPECT_FLOAT_EQ (product().gain(), 7.0f) << "the setting is not replaced by Init";
    EXPECT_EQ (presets().getCurrentPresetName(), "Bright");
    EXPECT_EQ (reported, "Default preset") << "the failure is reported, not passed off as done";
}

TEST_F (PresetBrowserTest, RevertIsOfferedOnlyWhileTheSettingIsEdited)
{
    presets().loadPreset (indexOf ("Bright"));
    open();
    auto& revert = key ("Revert");
    // Bright was just loaded and not edited, so Revert starts unavailable.
    EXPECT_FALSE (revert.available);
    test::click (revert, 5.0f, 5.0f);
    // editGain changes the setting without a change message, so the key is still unavailable at
    // the next click.
    product().editGain (-3.0f);
    test::click (revert, 5.0f, 5.0f);
    EXPECT_FLOAT_EQ (product().gain(), -3.0f) << "an unavailable key ignores clicks";

    // Running the message loop for 400 ms gives the browser time to refresh the key from the
    // edited setting.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (400);
    EXPECT_TRUE (revert.available) << "an edit that sends no change message makes the key available too";
    test::click (revert, 5.0f, 5.0f);
    EXPECT_FLOAT_EQ (product().gain(), 1.0f) << "Revert reloads Bright";
}

TEST_F (PresetBrowserTest, KeysLoadDefaultInitAndAskForSaveAfterClosing)
{
    presets().loadPreset (indexOf ("Bright"));
    open();
    test::click (key ("Init"), 5.0f, 5.0f);
    EXPECT_EQ (presets().getCurrentPresetName(), "Init");
    EXPECT_FLOAT_EQ (product().gain(), 0.0f);

    product().editGain (4.0f);
    // The default is saved with gain 4, then Bright is loaded over it so the Default key has
    // something to change.
    ASSERT_TRUE (presets().saveAsDefault());
    presets().loadPreset (indexOf ("Bright"));
    test::click (key ("Default"), 5.0f, 5.0f);
    EXPECT_EQ (presets().getCurrentPresetName(), "Default");
    EXPECT_FLOAT_EQ (product().gain(), 4.0f);

    std::vector<juce::String> calls;
    browser->onClose = [&calls] { calls.push_back ("close"); };
    browser->onSave = [&calls] { calls.push_back ("save"); };
    test::click (key ("Save..."), 5.0f, 5.0f);
    // Save... closes the browser before it asks for the save.
    EXPECT_EQ (calls, (std::vector<juce::String> { "close", "save" }));
}
}
}

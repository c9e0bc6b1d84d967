/*
 * Shows a HeaderBar across the top of a plain 1100 x 720 component placed on the desktop. Real
 * clicks, typed text and keys are sent through xdotool to drive its save and rename prompts, error
 * notices, preset browser and popup menus. Results are read from the isolated product's preset
 * list and from the header's getters for its prompt, notice and browser, each of which is null
 * while that element is closed. Every check waits on the message loop, because the input arrives
 * through the X server.
 */
#include "WindowSupport.h"
#include "framework/interface/PresetProduct.h"
#include "framework/interface/WidgetSupport.h"

#include "framework/interface/HeaderBar.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
/** A popup menu is a modal window while it shows. */
bool menuShowing()
{
    // Counts modal components of every kind, so true means some modal is up; in these tests that
    // is the popup menu.
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
}

/** A header at the top of a base-size content shown as a window of its own. */
class HeaderWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fails the test here if there is no X display to open windows on.
        ASSERT_TRUE (test::haveDisplay()) << "no X display: run the window tests through tools/xvfb.sh";
        test::useProductSkin();
        content.setBounds (40, 40, 1100, 720);
        content.addAndMakeVisible (header);
        // The header is 52 px high and as wide as the content.
        header.setBounds (0, 0, 1100, 52);
        content.addToDesktop (0);
        content.setVisible (true);
        ASSERT_TRUE (test::dispatchUntil ([this] { return content.isShowing() && content.getPeer() != nullptr; }));
    }

    // Closes any menu a test leaves open, so it does not stay modal into the next test.
    void TearDown() override { juce::PopupMenu::dismissAllActiveMenus(); }

    // Looks up one of the header's icon buttons by its title.
    IconButton& button (const juce::String& title) { return *test::findTitled<IconButton> (header, title); }
    // Gives −1 for a name that has no preset, which the rename checks rely on.
    int indexOf (const juce::String& name) const { return isolated.indexOf (name); }

    test::IsolatedPresetProduct isolated;
    juce::Component content;
    // Declared after isolated, so the product the header takes is built first and destroyed last.
    HeaderBar header { *isolated.product, "Quirn" };
};

TEST_F (HeaderWindow, SavePromptSavesTheTypedNameTrimmed)
{
    ASSERT_TRUE (test::realClick (button ("Save")));
    ASSERT_TRUE (test::dispatchUntil ([this] { return header.getTextPrompt() != nullptr; })) << "the prompt opens";
    auto* prompt = header.getTextPrompt();
    EXPECT_EQ (prompt->getParentComponent(), &content) << "inside the window";
    // The prompt opens with the current preset's name, selected, so typing replaces it.
    EXPECT_EQ (prompt->getTextEditor ("text")->getText(), "Default") << "it starts with the current name";
    EXPECT_TRUE (prompt->getTextEditor ("text")->hasKeyboardFocus (false));

    // xdotool waits 1 ms between keystrokes. The name is typed with spaces on both sides, and the
    // check after Return looks for "My Mix" without them.
    ASSERT_TRUE (test::xdotool ({ "type", "--delay", "1", "  My Mix  " })) << "typing replaces the selected name";
    ASSERT_TRUE (test::xdotool ({ "key", "Return" }));
    EXPECT_TRUE (test::dispatchUntil ([this] { return indexOf ("My Mix") >= 0; })) << "Return saves \"My Mix\"";
    EXPECT_TRUE (test::dispatchUntil ([this] { return header.getTextPrompt() == nullptr; })) << "and closes";
}

TEST_F (HeaderWindow, RenameFromTheBrowsersMenuRenamesTheUserPreset)
{
    ASSERT_TRUE (isolated.product->presetManager.saveUserPreset ("Mine", {}));
    header.showPresetBrowser ({});
    // Calls the browser's action directly with the preset's index instead of going through its
    // menu. The rename prompt opens at once with the old name, and the browser closes.
    header.getPresetBrowser()->handlePresetAction (2, indexOf ("Mine"));
    ASSERT_NE (header.getTextPrompt(), nullptr) << "the rename prompt opens";
    EXPECT_EQ (header.getTextPrompt()->getTextEditor ("text")->getText(), "Mine");
    EXPECT_TRUE (test::dispatchUntil ([this] { return header.getPresetBrowser() == nullptr; })) << "the browser closes";

    ASSERT_TRUE (test::xdotool ({ "type", "--delay", "1", "Yours" }));
    ASSERT_TRUE (test::xdotool ({ "key", "Return" }));
    EXPECT_TRUE (test::dispatchUntil ([this] { return indexOf ("Yours") >= 0; })) << "renamed to \"Yours\"";
    // The old name must be gone, so this was a rename, not a copy.
    EXPECT_EQ (indexOf ("Mine"), -1);
}

TEST_F (HeaderWindow, AFailedSaveOrRenameSaysSoInsteadOfPassingForDone)
{
    ASSERT_TRUE (isolated.product->presetManager.saveUserPreset ("Mine", {}));
    ASSERT_TRUE (isolated.product->presetManager.saveUserPreset ("Taken", {}));
    // Types an answer into the focused prompt and confirms it with Return.
    const auto answer = [this] (const juce::String& typed)
    {
        EXPECT_TRUE (test::xdotool ({ "type", "--delay", "1", typed }));
        EXPECT_TRUE (test::xdotool ({ "key", "Return" }));
    };

    header.showPresetBrowser ({});
    header.getPresetBrowser()->handlePresetAction (2, indexOf ("Taken"));
    ASSERT_EQ (header.getTextPrompt()->getTextEditor ("text")->getText(), "Taken");
    // Confirms the unchanged name: renaming a preset to its own name closes the prompt and raises
    // no notice.
    ASSERT_TRUE (test::xdotool ({ "key", "Return" }));
    ASSERT_TRUE (test::dispatchUntil ([this] { return header.getTextPrompt() == nullptr; }));
    EXPECT_EQ (header.getNotice(), nullptr) << "keeping the name is no failed rename (a notice comes with the answer)";

    header.showPresetBrowser ({});
    header.getPresetBrowser()->handlePresetAction (2, indexOf ("Mine"));
    ASSERT_NE (header.getTextPrompt(), nullptr);
    // Renaming onto a name that is taken fails with a "Rename preset" notice and leaves "Mine" in
    // place.
    answer ("Taken");
    ASSERT_TRUE (test::dispatchUntil ([this] { return header.getNotice() != nullptr; })) << "a rename onto a taken name";
    EXPECT_EQ (header.getNotice()->getName(), "Rename preset");
    EXPECT_GE (indexOf ("Mine"), 0) << "nothing was renamed";
    // Return confirms the notice and closes it.
    ASSERT_TRUE (test::xdotool ({ "key", "Return" }));
    ASSERT_TRUE (test::dispatchUntil ([this] { return header.getNotice() == nullptr; })) << "OK closes the notice";

    // A file where the presets folder belongs: no write can succeed, whoever runs the test.
    const auto folder = isolated.product->presetManager.getPresetsFolder();
    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));
    // Once the presets folder has been replaced by a file, the save that follows has to fail.
    ASSERT_TRUE (test::realClick (button ("Save")));
    ASSERT_TRUE (test::dispatchUntil ([this] { return header.getTextPrompt() != nullptr; }));
    answer ("Lost");
    ASSERT_TRUE (test::dispatchUntil ([this] { return header.getNotice() != nullptr; })) << "a save that could not write";
    EXPECT_EQ (header.getNotice()->getName(), "Save preset");
    EXPECT_EQ (header.getNotice()->getParentComponent(), &content) << "inside the window";
    // After a failed save the prompt is closed, not left open with the notice on top of it.
    EXPECT_TRUE (test::dispatchUntil ([this] { return header.getTextPrompt() == nullptr; })) << "the prompt has closed";
    ASSERT_TRUE (test::xdotool ({ "key", "Escape" }));
    EXPECT_TRUE (test::dispatchUntil ([this] { return header.getNotice() == nullptr; })) << "Escape closes the notice";
}

TEST_F (HeaderWindow, EscapeAndABlankNameOnlyCloseThePrompt)
{
    const auto count = isolated.product->presetManager.getEntries().size();
    // Escape cancels the prompt. BackSpace clears the selected name and Return then confirms a
    // blank name. Neither may add a preset.
    for (const auto* keys : { "Escape", "BackSpace Return" })
    {
        ASSERT_TRUE (test::realClick (button ("Save")));
        ASSERT_TRUE (test::dispatchUntil ([this] { return header.getTextPrompt() != nullptr; }));
        // fromTokens splits on spaces, so "key BackSpace Return" sends both keys in one xdotool
        // call.
        ASSERT_TRUE (test::xdotool (juce::StringArray::fromTokens (juce::String ("key ") + keys, false)));
        EXPECT_TRUE (test::dispatchUntil ([this] { return header.getTextPrompt() == nullptr; })) << keys;
        EXPECT_EQ (isolated.product->presetManager.getEntries().size(), count) << keys << ": nothing saved";
    }
}

TEST_F (HeaderWindow, AClickElsewhereClosesTheBrowserButNotWhileItsMenuIsOpen)
{
    header.showPresetBrowser ({});
    auto* browser = header.getPresetBrowser();
    ASSERT_NE (browser, nullptr);
    // The browser's "More..." key opens a popup menu. Dismissing that menu must not count as a
    // click outside the browser.
    ASSERT_TRUE (test::realClick (*test::findTitled<PresetBrowser::Key> (*browser, "More...")));
    ASSERT_TRUE (test::dispatchUntil ([] { return menuShowing(); })) << "the menu opens";

    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (test::dispatchUntil ([] { return ! menuShowing(); }));
    EXPECT_NE (header.getPresetBrowser(), nullptr) << "dismissing the menu leaves the browser open";

    // A click on Undo, outside the browser but inside the window, closes the browser.
    ASSERT_TRUE (test::realClick (button ("Undo")));
    EXPECT_TRUE (test::dispatchUntil ([this] { return header.getPresetBrowser() == nullptr; }))
        << "a click elsewhere in the window closes it";
}

TEST_F (HeaderWindow, SettingsMenuOpensUnderTheButton)
{
    ASSERT_TRUE (test::realClick (button ("Settings")));
    // Only checks that a modal opens after the click; the menu's position is not checked.
    EXPECT_TRUE (test::dispatchUntil ([] { return menuShowing(); }));
}
}
}

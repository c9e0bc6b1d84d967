/*
 * Tests HeaderBar against an isolated preset product. It covers control layout at 1100 by 52, the
 * preset field's name and edited mark, previous/next wrapping, undo/redo availability, the A/B
 * chips and copy, and the settings menu with default-preset loading. It also checks the preset
 * browser's opening and posted deletion, prompts when no display exists, and the logo slot.
 * deliver() flushes the product's change messages and then runs the header's timer callback by
 * hand, because no message loop runs. The free functions productKindFor, acceptedPromptText and
 * loadMakerLogo are tested alongside.
 */
#include "PresetProduct.h"
#include "RenderSupport.h"
#include "WidgetSupport.h"

#include "framework/interface/HeaderBar.h"
#include "framework/interface/MakerLogo.h"
#include "framework/interface/ProductKind.h"
#include "framework/interface/PromptAnswer.h"
#include "framework/interface/Theme.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
class HeaderBarTest : public ::testing::Test
{
protected:
    // The header sits inside content because the preset browser opens as a child of content, below
    // the header.
    HeaderBarTest()
    {
        test::useProductSkin();
        content.setBounds (0, 0, 1100, 720);
        content.addAndMakeVisible (header);
        header.setBounds (0, 0, 1100, 52);
    }

    test::PresetProduct& product() { return *isolated.product; }
    PresetManager& presets() { return product().presetManager; }
    int indexOf (const juce::String& name) const { return isolated.indexOf (name); }

    // Finds the descendant of the header with the given title and type T, failing the expectation
    // when there is none.
    template <typename T = IconButton>
    T& control (const juce::String& title)
    {
        auto* found = test::findTitled<T> (header, title);
        EXPECT_NE (found, nullptr) << "no control titled " << title;
        return *found;
    }
    HeaderBar::PresetField& field() { return control<HeaderBar::PresetField> ("Presets"); }
    // (5, 5) lies inside every control's local bounds.
    void clickOn (const juce::String& title) { test::click (control<juce::Component> (title), 5.0f, 5.0f); }

    // The header follows its sources through their change messages.
    void deliver()
    {
        isolated.deliverChanges();
        header.timerCallback();
    }

    test::IsolatedPresetProduct isolated;
    juce::Component content;
    // isolated is declared before header, so the product exists when header's initialiser calls
    // product().
    HeaderBar header { product(), "Quirn" };
};

TEST_F (HeaderBarTest, LaysOutTheControlsAtTheBaseSize)
{
    struct Case
    {
        const char* title;
        juce::Rectangle<int> bounds;
    };
    // Expected bounds of each titled control at the base size of 1100 by 52.
    const Case cases[] {
        { "Previous preset", { 385, 8, 28, 34 } },  { "Presets", { 417, 8, 238, 34 } },
        { "Next preset", { 659, 8, 28, 34 } },      { "Save", { 687, 8, 28, 34 } },
        { "Undo", { 876, 8, 28, 34 } },             { "Redo", { 906, 8, 28, 34 } },
        { "A", { 950, 11, 30, 28 } },               { "B", { 984, 11, 30, 28 } },
        { "Copy A to B (or B to A)", { 1018, 8, 28, 34 } }, { "Settings", { 1058, 8, 30, 34 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (control<juce::Component> (c.title).getBounds(), c.bounds) << c.title;
}

TEST_F (HeaderBarTest, NameFieldShowsThePresetAndItsEditedMark)
{
    presets().loadPreset (indexOf ("Warm"));
    deliver();
    EXPECT_EQ (field().text, "Warm");
    EXPECT_FALSE (field().edited);

    // The edit alone does not update the mark; it shows only after a timer tick.
    product().editGain (-5.0f);
    EXPECT_EQ (header.getTimerInterval(), 250) << "the edited state is polled at 4 Hz";
    header.timerCallback();
    EXPECT_TRUE (field().edited) << "the poll sees the edit";

    // The mark goes away when the values match the loaded preset again, not through a dirty flag.
    product().undo();
    header.timerCallback();
    EXPECT_FALSE (field().edited) << "undoing back to the preset's values removes the mark";
}

TEST_F (HeaderBarTest, TheEditedMarkIsDrawnInTheAccent)
{
    // Counts pixels exactly equal to the accent text colour in a snapshot at scale 2.
    const auto accentPixels = [this] (bool edited)
    {
        auto& name = field();
        name.text = "Warm";
        name.edited = edited;
        const auto image = name.createComponentSnapshot (name.getLocalBounds(), true, 2.0f);
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt (x, y) == theme().accentTextColour() ? 1 : 0;
        return count;
    };
    EXPECT_EQ (accentPixels (false), 0) << "no mark while the preset is as loaded";
    EXPECT_GT (accentPixels (true), 4) << "the \"*\" in the accent while edited";
}

TEST_F (HeaderBarTest, ALongNameIsCutAndLeavesRoomForTheMark)
{
    auto& name = field();
    name.text = "An exceedingly long preset name that cannot possibly fit the field";
    // getShownText cuts a name that is too long and ends it with "...".
    const auto plain = name.getShownText();
    EXPECT_TRUE (plain.endsWith ("...")) << plain;
    EXPECT_LT (plain.length(), name.text.length());

    name.edited = true;
    const auto marked = name.getShownText();
    EXPECT_TRUE (marked.endsWith ("...")) << marked;
    EXPECT_LT (marked.length(), plain.length()) << "the edited mark takes room from the name";

    name.text = "Warm";
    EXPECT_EQ (name.getShownText(), "Warm") << "a short name is shown whole";
}

TEST_F (HeaderBarTest, PreviousAndNextStepThroughThePresets)
{
    struct Case
    {
        const char* name;
        const char* from;
        const char* button;
        const char* expected;
    };
    // The cases fix the preset order: Bright first and Soft last, with Dark, Warm and Wide in that
    // order.
    const Case cases[] {
        { "next", "Warm", "Next preset", "Wide" },
        { "previous", "Warm", "Previous preset", "Dark" },
        { "next wraps to the first", "Soft", "Next preset", "Bright" },
        { "previous wraps to the last", "Bright", "Previous preset", "Soft" },
        { "next without a current preset", nullptr, "Next preset", "Bright" },
        { "previous without a current preset", nullptr, "Previous preset", "Soft" },
    };
    for (const auto& c : cases)
    {
        // A null from loads the init preset, which has no place in the list, so next goes to the
        // first preset and previous to the last.
        if (c.from != nullptr)
            presets().loadPreset (indexOf (c.from));
        else
            presets().loadInitPreset();
        clickOn (c.button);
        deliver();
        EXPECT_EQ (field().text, c.expected) << c.name;
    }
}

TEST_F (HeaderBarTest, UndoAndRedoFollowTheHistory)
{
    auto& undo = control ("Undo");
    auto& redo = control ("Redo");
    // The history is cleared and delivered first, so both buttons read an empty history.
    product().undoManager.clearUndoHistory();
    deliver();
    EXPECT_FALSE (undo.available) << "no history";
    EXPECT_FALSE (redo.available) << "no history";

    product().editGain (3.0f);
    deliver();
    EXPECT_TRUE (undo.available) << "after one edit";
    EXPECT_FALSE (redo.available) << "after one edit";

    clickOn ("Undo");
    deliver();
    EXPECT_FLOAT_EQ (product().gain(), 0.0f);
    EXPECT_FALSE (undo.available) << "after undoing it";
    EXPECT_TRUE (redo.available) << "after undoing it";

    clickOn ("Redo");
    deliver();
    EXPECT_FLOAT_EQ (product().gain(), 3.0f);
}

// A starts active, and clicking the lit A chip keeps it active.
TEST_F (HeaderBarTest, ChipsSwitchTheSlotsAndCopyFillsTheOther)
{
    auto& a = control<ToggleChip> ("A");
    auto& b = control<ToggleChip> ("B");
    EXPECT_TRUE (a.isOn());
    EXPECT_FALSE (b.isOn());

    clickOn ("A");
    EXPECT_TRUE (a.isOn()) << "clicking the lit A chip keeps A active";
    EXPECT_EQ (product().abCompare.getActiveSlot(), 0);

    // With A active and gain at 6, copy writes A into slot 1; A is then changed to -6, and
    // switching to B restores 6.
    product().editGain (6.0f);
    clickOn ("Copy A to B (or B to A)");
    EXPECT_TRUE (product().abCompare.getSlot (1).isValid()) << "copy fills B";

    product().editGain (-6.0f);
    clickOn ("B");
    EXPECT_EQ (product().abCompare.getActiveSlot(), 1);
    EXPECT_TRUE (b.isOn());
    EXPECT_FALSE (a.isOn());
    EXPECT_FLOAT_EQ (product().gain(), 6.0f) << "B holds the copied setting";
}

TEST_F (HeaderBarTest, SettingsMenuHoldsTheVersionAndTheInterfaceSizes)
{
    std::vector<float> chosen;
    // onScaleChosen receives the chosen size as a factor; onSettingsMenu lets the product add its
    // items, which appear after the size submenu and before "Load Default preset".
    header.onScaleChosen = [&chosen] (float scale) { chosen.push_back (scale); };
    header.onSettingsMenu = [] (juce::PopupMenu& menu) { menu.addItem (100, "Product item"); };

    struct Case
    {
        const char* name;
        float uiScale;
        const char* ticked;
    };
    // 1.27 is not one of the six sizes, so no size is ticked.
    const Case cases[] { { "scale 1.0 ticks 100 %", 1.0f, "100%" }, { "scale 1.27 ticks nothing", 1.27f, "" } };
    for (const auto& c : cases)
    {
        product().setUiScale (c.uiScale);
        const auto menu = header.createSettingsMenu();
        // texts collects the top-level items; sizes and ticked come from the items of any submenu
        // found.
        juce::StringArray texts, sizes, ticked;
        juce::PopupMenu::MenuItemIterator items (menu);
        while (items.next())
        {
            const auto& item = items.getItem();
            texts.add (item.text);
            if (item.subMenu != nullptr)
            {
                juce::PopupMenu::MenuItemIterator sizeItems (*item.subMenu);
                while (sizeItems.next())
                {
                    sizes.add (sizeItems.getItem().text);
                    if (sizeItems.getItem().isTicked)
                        ticked.add (sizeItems.getItem().text);
                }
            }
        }
        EXPECT_EQ (texts.joinIntoString (" | "),
                   "Equalizer  v1.0.12 | Interface size | Product item | Load Default preset")
            << c.name;
        EXPECT_EQ (sizes.joinIntoString (" "), "75% 100% 125% 150% 175% 200%") << c.name;
        EXPECT_EQ (ticked.joinIntoString (" "), c.ticked) << c.name;
    }

    const auto menu = header.createSettingsMenu();
    // The second argument makes the iterator recursive, so it reaches "150%" inside the size
    // submenu.
    juce::PopupMenu::MenuItemIterator items (menu, true);
    while (items.next())
        if (items.getItem().text == "150%")
            items.getItem().action();
    EXPECT_EQ (chosen, std::vector<float> { 1.5f }) << "choosing 150% calls onScaleChosen with 1.5";
}

TEST_F (HeaderBarTest, LoadDefaultPresetFromTheSettingsMenu)
{
    // Gain 5 is saved as the default, then another preset is loaded, so loading Default must bring
    // the gain back to 5.
    product().editGain (5.0f);
    ASSERT_TRUE (presets().saveAsDefault());
    presets().loadPreset (indexOf ("Bright"));
    const auto menu = header.createSettingsMenu();
    juce::PopupMenu::MenuItemIterator items (menu);
    while (items.next())
        if (items.getItem().text == "Load Default preset")
            items.getItem().action();
    EXPECT_EQ (presets().getCurrentPresetName(), "Default");
    EXPECT_FLOAT_EQ (product().gain(), 5.0f);
}

TEST (ProductKind, NamesTheKindOfAKnownShortNameOnly)
{
    EXPECT_EQ (productKindFor ("Quirn"), "Equalizer");
    EXPECT_EQ (productKindFor ("quirn"), "quirn") << "the look-up is case-sensitive";
    EXPECT_EQ (productKindFor ("Other"), "Other") << "an unknown name comes back unchanged";
}

TEST_F (HeaderBarTest, TheFieldTogglesTheBrowserUnderIt)
{
    clickOn ("Presets");
    auto* browser = header.getPresetBrowser();
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getParentComponent(), &content);
    // The browser is 400 by 430 at x 350, which centres it across the 1100 px content, and at y
    // 48, 4 px above the header's bottom.
    EXPECT_EQ (browser->getBounds(), juce::Rectangle<int> (350, 48, 400, 430));

    clickOn ("Presets");
    EXPECT_EQ (header.getPresetBrowser(), nullptr) << "a second click closes it";
}

TEST_F (HeaderBarTest, TheBrowserIsDeletedThroughAPostedMessageWhenItAsksToClose)
{
    // The argument seeds the browser's search box.
    header.showPresetBrowser ("vocal");
    auto* browser = header.getPresetBrowser();
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getSearchBox().getText(), "vocal");

    // Escape in the search box asks the browser to close; the header only deletes it when the
    // posted message runs.
    browser->getSearchBox().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_NE (header.getPresetBrowser(), nullptr) << "not deleted inside its own callback";
    test::runPostedMessages();
    EXPECT_EQ (header.getPresetBrowser(), nullptr);
}

TEST (PromptAnswer, HandsOnTheTrimmedNameOfAnOkOnly)
{
    struct Case
    {
        const char* name;
        int result;
        const char* typed;
        const char* accepted;
    };
    // Result 1 is OK and 0 is Cancel; only OK hands on the text, trimmed of surrounding spaces.
    const Case cases[] {
        { "surrounding spaces are trimmed", 1, "  My Mix  ", "My Mix" },
        { "only spaces give nothing", 1, "   ", "" },
        { "Cancel gives nothing", 0, "Mine", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (acceptedPromptText (c.result, c.typed), c.accepted) << c.name;
}

TEST_F (HeaderBarTest, WithoutADisplayNamingPromptsStayClosed)
{
    // With a display, the prompts would really open, so the test only runs headless.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        GTEST_SKIP() << "a display is present";
    clickOn ("Save");
    EXPECT_EQ (header.getTextPrompt(), nullptr);

    ASSERT_TRUE (presets().saveUserPreset ("Mine", {}));
    header.showPresetBrowser ({});
    // Action 2 asks to rename "Mine"; without a display no prompt opens.
    header.getPresetBrowser()->handlePresetAction (2, indexOf ("Mine"));
    EXPECT_EQ (header.getTextPrompt(), nullptr);
    test::runPostedMessages();
    EXPECT_EQ (header.getPresetBrowser(), nullptr) << "the browser still closes for the rename";
    // "Mine" is still found by its old name.
    EXPECT_GE (indexOf ("Mine"), 0) << "nothing renamed";
}

TEST (MakerLogo, Decodes)
{
    const auto logo = loadMakerLogo();
    ASSERT_TRUE (logo.isValid());
    // The logo decodes to a 128 by 128 image.
    EXPECT_EQ (logo.getBounds(), juce::Rectangle<int> (0, 0, 128, 128));
    EXPECT_EQ (logo.getPixelAt (2, 2).getAlpha(), 0) << "a corner is transparent";
    EXPECT_EQ (logo.getPixelAt (64, 50).getAlpha(), 255) << "the monogram's stem is solid";
}

TEST_F (HeaderBarTest, TheBrandBlockDrawsTheLogoInItsSlot)
{
    presets().loadPreset (indexOf ("Presence"));
    // A loaded preset plus an edit puts a name with its edited mark in the written snapshot.
    product().editGain (-2.0f);
    deliver();
    const auto image = header.createComponentSnapshot (header.getLocalBounds(), true, 1.0f);
    test::writePng (header.createComponentSnapshot (header.getLocalBounds(), true, 2.0f), "header-bar");
    // The slot is 46 by 34 at (12, 8); pixels brighter than 0.5 count as lit.
    const auto slot = image.getClippedImage ({ 12, 8, 46, 34 });
    int lit = 0;
    for (int y = 0; y < slot.getHeight(); ++y)
        for (int x = 0; x < slot.getWidth(); ++x)
            if (slot.getPixelAt (x, y).getBrightness() > 0.5f)
                ++lit;
    EXPECT_GT (lit, 40) << "the logo's ring and monogram light the slot";
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colour (0xff050506)) << "the bar is filled with the surface black";
}
}
}

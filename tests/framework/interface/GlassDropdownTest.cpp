/*
 * Tests GlassDropdown. Its text, index, count, finish and glyph come from std::function providers
 * it calls on demand, and choices go out through onSelect. The tests cover arrow-key stepping and
 * when keys pass on, menus from menuBuilder, and its accessibility role and value. They also cover
 * splitValueText, glyph dropping via glyphFits, and the glass screen drawn in the chosen finish.
 * Tests swap providers freely, since the dropdown reads them on each use.
 */
#include "RenderSupport.h"
#include "WidgetSupport.h"

#include "framework/interface/GlassDropdown.h"
#include "framework/interface/ScreenFaces.h"

#include <gtest/gtest.h>

namespace kalvo::vesk
{
namespace
{
class Dropdown : public ::testing::Test
{
protected:
    // Three choices starting at index 0; onSelect records each choice and moves index, so the next
    // key steps from the new choice.
    Dropdown()
    {
        dropdown.setBounds (0, 0, 120, 24);
        dropdown.textProvider = [] { return juce::String ("24 dB/oct"); };
        dropdown.indexProvider = [this] { return index; };
        dropdown.countProvider = [] { return 3; };
        dropdown.onSelect = [this] (int i) { selections.push_back (i); index = i; };
    }

    GlassDropdown dropdown;
    int index = 0;
    std::vector<int> selections;
};

TEST_F (Dropdown, ArrowKeysStepWithinTheChoices)
{
    const auto press = [&] (int code) { return dropdown.keyPressed (juce::KeyPress (code)); };
    // Left at index 0 is consumed but selects nothing; down then right step to 1 and 2, the second
    // right at 2 selects nothing, and up steps back to 1.
    EXPECT_TRUE (press (juce::KeyPress::leftKey)) << "consumed at the first choice";
    EXPECT_TRUE (selections.empty()) << "no choice below the first";
    EXPECT_TRUE (press (juce::KeyPress::downKey));
    EXPECT_TRUE (press (juce::KeyPress::rightKey));
    EXPECT_TRUE (press (juce::KeyPress::rightKey));
    EXPECT_EQ (selections, (std::vector<int> { 1, 2 })) << "stops at the last choice";
    EXPECT_TRUE (press (juce::KeyPress::upKey));
    EXPECT_EQ (selections.back(), 1);
    EXPECT_FALSE (press (juce::KeyPress::spaceKey));
}

TEST_F (Dropdown, ArrowKeysPassOnWithoutAllThreeCallbacksOrWhenDisabled)
{
    // With countProvider missing, arrow keys pass on; after restoring it, disabling the dropdown
    // makes arrows and Return pass on as well.
    dropdown.countProvider = nullptr;
    EXPECT_FALSE (dropdown.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    dropdown.countProvider = [] { return 3; };
    dropdown.setEnabled (false);
    EXPECT_FALSE (dropdown.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_FALSE (dropdown.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (selections.empty());
}

TEST_F (Dropdown, TheMenuComesFromItsBuilder)
{
    EXPECT_EQ (dropdown.buildMenu().getNumItems(), 0) << "no builder, no items";
    EXPECT_TRUE (dropdown.keyPressed (juce::KeyPress (juce::KeyPress::returnKey))) << "Return is consumed even so";
    int chosen = -1;
    dropdown.menuBuilder = [&] (juce::PopupMenu& menu) {
        for (int i = 0; i < 3; ++i)
            menu.addItem (juce::String (12 * (i + 1)) + " dB/oct", [&chosen, i] { chosen = i; });
    };
    const auto menu = dropdown.buildMenu();
    EXPECT_EQ (menu.getNumItems(), 3);
    juce::PopupMenu::MenuItemIterator it (menu);
    // Two next() calls leave the iterator on the second item.
    it.next();
    it.next();
    EXPECT_EQ (it.getItem().text, "24 dB/oct");
    it.getItem().action();
    EXPECT_EQ (chosen, 1) << "items carry their own actions";
}

TEST_F (Dropdown, ReadsAsAComboBoxWithItsText)
{
    // The handler is created once and kept, so the later read shows it asks textProvider at each
    // call.
    const auto handler = dropdown.createAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::comboBox);
    ASSERT_NE (handler->getValueInterface(), nullptr);
    EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), "24 dB/oct");
    EXPECT_TRUE (handler->getValueInterface()->isReadOnly());
    EXPECT_TRUE (handler->getActions().contains (juce::AccessibilityActionType::press));
    dropdown.textProvider = nullptr;
    EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), "") << "no provider reads empty";
}

// One splitValueText case: the input text and the number and unit parts it should give.
struct SplitRow
{
    const char* name;
    const char* text;
    const char* number;
    const char* unit;
};

TEST (DropdownText, APlainLeadingNumberTakesTheRestAsItsUnit)
{
    // The rows show the rule: only an unsigned number at the very start, followed by a space, is
    // split off; anything else stays whole in number, with an empty unit.
    const SplitRow rows[] { { "number and unit", "24 dB/oct", "24", "dB/oct" },
                            { "decimal number", "1.5 x", "1.5", "x" },
                            { "word first", "Bell 2", "Bell 2", "" },
                            { "signed number is no plain number", "-6 dB", "-6 dB", "" },
                            { "leading space", " 6 dB", " 6 dB", "" },
                            { "no space", "Stereo", "Stereo", "" },
                            { "empty", "", "", "" } };
    for (const auto& row : rows)
    {
        const auto split = GlassDropdown::splitValueText (row.text);
        EXPECT_EQ (split.number, row.number) << row.name;
        EXPECT_EQ (split.unit, row.unit) << row.name;
    }
}

// A small triangle path, used as the glyph in the render test.
juce::Path diamond()
{
    juce::Path path;
    path.addTriangle (0, 5, 5, 0, 10, 5);
    return path;
}

TEST (DropdownRender, TheGlyphIsLeftOutWhenItDoesNotFit)
{
    test::useProductSkin();
    for (const auto scale : { 1.0f, 2.0f })
        for (const auto width : { 50, 140 })
        {
            GlassDropdown plain, withGlyph;
            for (auto* d : { &plain, &withGlyph })
            {
                d->setBounds (0, 0, width, 24);
                d->textProvider = [] { return juce::String ("Bell"); };
            }
            withGlyph.glyphProvider = diamond;
            const auto a = plain.createComponentSnapshot (plain.getLocalBounds(), true, scale);
            const auto b = withGlyph.createComponentSnapshot (withGlyph.getLocalBounds(), true, scale);
            test::writePng (b, "dropdown-glyph-" + juce::String (width) + "-scale" + juce::String ((int) scale));
            // The width given to glyphFits is the control's width minus 2, 14.4 and 8.8: 114.8 px
            // at 140, where the glyph fits, and 24.8 px at 50, where it does not.
            const auto fits = GlassDropdown::glyphFits ({ "Bell", {} }, (float) width - 2.0f - 14.4f - 8.8f);
            EXPECT_EQ (fits, width == 140) << "glyph fits at width " << width;
            // The plain and glyph snapshots are identical exactly when the glyph is left out.
            EXPECT_EQ (test::sameImage (a, b), ! fits) << "glyph drawn only when it fits, width " << width
                                                       << " scale " << scale;
        }
}

TEST (DropdownRender, TheScreenFollowsTheFinish)
{
    for (const auto scale : { 1.0f, 2.0f })
        for (const auto finish : { Finish::Purple, Finish::Black })
        {
            GlassDropdown dropdown;
            dropdown.setBounds (0, 0, 100, 24);
            dropdown.finishProvider = [finish] { return finish; };
            const auto image = dropdown.createComponentSnapshot (dropdown.getLocalBounds(), true, scale);
            // The reference draws the glass screen inset 1 px on every side; one pixel at logical
            // (40, 12), scaled to the snapshot, is compared.
            const auto expected = test::renderAt (100, 24, scale, [finish] (juce::Graphics& g) {
                drawGlassScreen (g, { 1, 1, 98, 22 }, finish);
            });
            const auto probe = [scale] (const juce::Image& i) {
                return i.getPixelAt (juce::roundToInt (40 * scale), juce::roundToInt (12 * scale));
            };
            EXPECT_EQ (probe (image), probe (expected)) << "glass screen in finish " << (int) finish << " at scale " << scale;
        }
    // purple gets no finishProvider, so it shows the default finish.
    GlassDropdown black, purple;
    for (auto* d : { &black, &purple })
        d->setBounds (0, 0, 100, 24);
    black.finishProvider = [] { return Finish::Black; };
    EXPECT_FALSE (test::sameImage (black.createComponentSnapshot ({ 0, 0, 100, 24 }, true, 1.0f),
                                   purple.createComponentSnapshot ({ 0, 0, 100, 24 }, true, 1.0f)))
        << "Black and the default Purple differ";
}
}
}

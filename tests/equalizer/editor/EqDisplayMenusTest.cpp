/*
 * Tests the display's context menus and key handling. findItem and choicesOf read a built
 * juce::PopupMenu back as texts and enabled and ticked flags. Each test builds a menu, checks it,
 * then passes a result number to the matching handler and reads the parameters back. For band menu
 * results, the hundreds pick the setting and the rest is the value, as the rows show: 103 sets
 * type 3, 203 sets bslope 3, 304 sets stereo 4 and 401 sets dmode 1. The remaining tests cover
 * undo steps, the screen and range menus, the copy key and the analyzer items.
 */
#include "DisplayRig.h"
#include "equalizer/editor/DisplayRange.h"

#include <gtest/gtest.h>

namespace quirn::test
{
namespace
{
using quirn::test::operator<<;

/** The item of a menu with the given text; null when there is none. */
const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& text)
{
    // The first item whose text matches wins; the pointer refers to an item inside the menu, so it
    // is only used while that menu is alive.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    return nullptr;
}

/** The texts of a submenu's items and the ticked one. */
struct Choices
{
    juce::StringArray texts;
    juce::String ticked;
};

// The item must have a submenu, since it is dereferenced without a check; if several items were
// ticked, the last one would be kept.
Choices choicesOf (const juce::PopupMenu::Item& item)
{
    Choices choices;
    for (juce::PopupMenu::MenuItemIterator it (*item.subMenu); it.next();)
    {
        choices.texts.add (it.getItem().text);
        if (it.getItem().isTicked)
            choices.ticked = it.getItem().text;
    }
    return choices;
}

TEST (BandMenu, OffersTheSlopesOfTheCurrentType)
{
    DisplayRig rig;
    rig.setBand (0, { FilterType::bell });
    // bslope is set to 2 as a real value, and the menu is expected to show that as 36 dB/oct
    // ticked.
    setRealValue (*rig.band (0).bslope, 2.0f);
    const auto bellMenu = rig.display->createBandMenu (0);
    ASSERT_NE (findItem (bellMenu, "Band 1"), nullptr) << "section header";
    const auto bellSlopes = choicesOf (*findItem (bellMenu, "Slope"));
    EXPECT_EQ (bellSlopes.texts.size(), 5) << "a bell offers the five bell slopes";
    EXPECT_EQ (bellSlopes.ticked, "36 dB/oct") << "ticked at bslope";
    EXPECT_EQ (choicesOf (*findItem (bellMenu, "Type")).ticked, "Bell");

    // Type results are 100 plus the type index.
    rig.display->handleBandMenuAction (0, 100 + FilterType::lowShelf);
    const auto shelfMenu = rig.display->createBandMenu (0);
    // The shelf menu shows a different slope list, ticked at 12 dB/oct, because shelves use the
    // slope parameter rather than bslope.
    EXPECT_EQ (choicesOf (*findItem (shelfMenu, "Slope")).texts.size(), 9) << "a shelf offers the nine slopes";
    EXPECT_EQ (choicesOf (*findItem (shelfMenu, "Slope")).ticked, "12 dB/oct");
    EXPECT_TRUE (findItem (shelfMenu, "Dynamics acts")->isEnabled);
    EXPECT_FALSE (findItem (shelfMenu, "Paste band (new)")->isEnabled) << "nothing on the clipboard";
}

// Which of Slope and Dynamics acts a type's band menu should enable.
struct EnabledRow
{
    const char* name;
    int type;
    bool slope, dynamics;
};

class BandMenuItems : public ::testing::TestWithParam<EnabledRow>
{
};

TEST_P (BandMenuItems, EnableSlopeAndDynamicsWhereTheTypeHasThem)
{
    const auto& row = GetParam();
    DisplayRig rig;
    rig.setBand (0, { row.type });
    const auto menu = rig.display->createBandMenu (0);
    EXPECT_EQ (findItem (menu, "Slope")->isEnabled, row.slope) << row.name;
    EXPECT_EQ (findItem (menu, "Dynamics acts")->isEnabled, row.dynamics) << row.name;
}

// Only the bell enables both; high cut enables Slope alone; notch, band pass and tilt shelf enable
// neither.
INSTANTIATE_TEST_SUITE_P (Types, BandMenuItems,
                          ::testing::Values (EnabledRow { "bell", FilterType::bell, true, true },
                                             EnabledRow { "high cut", FilterType::highCut, true, false },
                                             EnabledRow { "notch", FilterType::notch, false, false },
                                             EnabledRow { "band pass", FilterType::bandPass, false, false },
                                             EnabledRow { "tilt shelf", FilterType::tiltShelf, false, false }),
                          rowName<EnabledRow>);

// A menu result, the parameter suffix it should set with the expected real value, and the Q
// expected afterwards.
struct ActionRow
{
    const char* name;
    BandSetup band;
    int result;
    const char* suffix;
    float expected;
    float expectedQ;
};

class BandMenuAction : public ::testing::TestWithParam<ActionRow>
{
};

TEST_P (BandMenuAction, SetsTheChosenSetting)
{
    const auto& row = GetParam();
    DisplayRig rig;
    rig.setBand (0, row.band);
    rig.display->handleBandMenuAction (0, row.result);
    // The parameter is found by band and suffix and read back through its range, so the expected
    // values are in real units rather than 0 to 1.
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (rig.processor.parameters.getParameter (bandParameterId (0, row.suffix)));
    EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getValue()), row.expected) << row.name;
    // Q is checked in every row, so rows that change no type also show that Q keeps its value.
    EXPECT_NEAR (rig.band (0).q->get(), row.expectedQ, 1.0e-4f) << row.name;
}

// Changing a bell with Q 1 to a low cut sets Q to 0.70710677, while a bell with Q 2, and a low cut
// going to high cut, keep their Q; result 42 changes nothing and leaves the type at 0.
INSTANTIATE_TEST_SUITE_P (
    Results, BandMenuAction,
    ::testing::Values (ActionRow { "bell with Q 1 to low cut flattens Q", { FilterType::bell }, 103, "type", 3.0f, 0.70710677f },
                       ActionRow { "bell with Q 2 to low cut keeps Q", { FilterType::bell, 1000.0f, 0.0f, 2.0f }, 103, "type", 3.0f, 2.0f },
                       ActionRow { "low cut to high cut keeps Q", { FilterType::lowCut, 100.0f, 0.0f, 1.0f }, 104, "type", 4.0f, 1.0f },
                       ActionRow { "bell slope goes to bslope", { FilterType::bell }, 203, "bslope", 3.0f, 1.0f },
                       ActionRow { "shelf slope goes to slope", { FilterType::highShelf }, 205, "slope", 5.0f, 1.0f },
                       ActionRow { "stereo side", { FilterType::bell }, 304, "stereo", 4.0f, 1.0f },
                       ActionRow { "dynamics below", { FilterType::bell }, 401, "dmode", 1.0f, 1.0f },
                       ActionRow { "unknown result ignored", { FilterType::bell }, 42, "type", 0.0f, 1.0f }),
    rowName<ActionRow>);

TEST (BandMenuAction, TypeChangeIsOneNamedStep)
{
    DisplayRig rig;
    rig.setBand (0, { FilterType::bell });
    // History is cleared first, so the one step left afterwards must be the type change.
    rig.processor.undoManager.clearUndoHistory();
    rig.display->handleBandMenuAction (0, 100 + FilterType::highCut);
    EXPECT_EQ (rig.lastUndoStep(), "Change band type");
    rig.processor.undo();
    EXPECT_EQ (rig.band (0).type->getIndex(), FilterType::bell);
    EXPECT_NEAR (rig.band (0).q->get(), 1.0f, 1.0e-4f) << "the Q change belongs to the same step";
    EXPECT_FALSE (rig.processor.undoManager.canUndo());
}

TEST (ScreenMenu, SwitchesTheNoteGrid)
{
    DisplayRig rig;
    const auto menu = rig.display->createScreenMenu();
    EXPECT_FALSE (findItem (menu, "Paste band")->isEnabled);
    EXPECT_FALSE (findItem (menu, "Note grid (piano)")->isTicked);
    rig.display->handleScreenMenuAction (2);
    EXPECT_TRUE (rig.processor.showNoteGrid);
    // A newly built menu reads the processor flag, so the tick shows the switch was stored.
    EXPECT_TRUE (findItem (rig.display->createScreenMenu(), "Note grid (piano)")->isTicked);
}

TEST (RangeMenu, ChoosingARangeStoresItWithoutAnUndoStep)
{
    DisplayRig rig;
    rig.processor.undoManager.clearUndoHistory();
    juce::PopupMenu menu;
    rig.display->addRangeItems (menu);
    const auto* twelve = findItem (menu, displayRangeText (12.0f));
    const auto* twentyFour = findItem (menu, displayRangeText (24.0f));
    ASSERT_NE (twentyFour, nullptr);
    EXPECT_TRUE (twelve->isTicked);
    EXPECT_NE (findItem (menu, displayRangeText (6.0f)), nullptr);
    EXPECT_NE (findItem (menu, displayRangeText (30.0f)), nullptr);

    // Items are run through their action callbacks, as choosing them from an open menu would do.
    twelve->action();
    EXPECT_EQ (rig.display->getDisplayRange(), 12.0f) << "the ticked item changes nothing";
    twentyFour->action();
    EXPECT_EQ (rig.display->getDisplayRange(), 24.0f);
    // The range is stored as a processor state property, outside the undoable parameters.
    EXPECT_EQ ((double) rig.processor.getStateProperty (displayRangeProperty, 0.0), 24.0);
    EXPECT_FALSE (rig.processor.undoManager.canUndo()) << "the range is a view setting";

    // Resetting the display leaves the item actions alive in the menu; running one afterwards must
    // not touch the stored range.
    rig.display.reset();
    twelve->action();  // an item chosen after the display closed does nothing
    EXPECT_EQ ((double) rig.processor.getStateProperty (displayRangeProperty, 0.0), 24.0);
}

TEST (Keys, CopyNeedsASelectedBandThatIsOn)
{
    DisplayRig rig;
    // Ctrl+C copies only once a selected band is on, and Ctrl+X is expected not to be handled.
    const juce::KeyPress copy ('c', juce::ModifierKeys::ctrlModifier, 0);
    EXPECT_FALSE (rig.display->keyPressed (copy)) << "no band selected";
    rig.display->selectBand (0);
    EXPECT_FALSE (rig.display->keyPressed (copy)) << "the selected band is off";
    rig.setBand (0, { FilterType::bell });
    EXPECT_TRUE (rig.display->keyPressed (copy));
    EXPECT_FALSE (rig.display->keyPressed (juce::KeyPress ('x', juce::ModifierKeys::ctrlModifier, 0)));
}

TEST (AnalyzerMenu, HandsOutTheAnalyzersSettings)
{
    DisplayRig rig;
    // Only checks that the analyzer contributes at least one item.
    EXPECT_GT (rig.display->addAnalyzerMenuItems().getNumItems(), 0);
}
}
}

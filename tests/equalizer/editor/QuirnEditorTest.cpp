/*
 * Tests QuirnEditor against a real QuirnProcessor prepared at 48 kHz. The fixture sets parameters
 * as a host would, opens the editor through createEditor and closes it in TearDown. The tests
 * cover which band is selected on opening, the base size and skin, and how layoutContent splits an
 * area between display, strip and panel. They also cover the undo steps made by editor actions,
 * the panel providers that follow the selected node, and the settings menu, including a colour
 * item run after the editor has closed.
 */
#include "equalizer/editor/QuirnEditor.h"
#include "equalizer/engine/QuirnProcessor.h"
#include "framework/interface/Theme.h"
#include "framework/interface/FinishMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace quirn
{
namespace
{
class QuirnEditorFixture : public ::testing::Test
{
protected:
    void SetUp() override { processor.prepareToPlay (48000.0, 512); }

    // Converts a real value to the parameter's 0 to 1 range and sets it with host notification, so
    // listeners react as they would to automation.
    void setFromHost (const juce::String& id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Replaces any open editor with a new one from the processor.
    void open() { editor.reset (dynamic_cast<QuirnEditor*> (processor.createEditor())); }

    void TearDown() override { editor.reset(); }

    QuirnProcessor processor;
    std::unique_ptr<QuirnEditor> editor;
};

// The bands to switch on, counted from 0, and the band the editor should select; -1 means none.
struct OpeningCase
{
    const char* name;
    std::vector<int> bandsOn;
    int selected;
};

class QuirnEditorOpening : public QuirnEditorFixture, public ::testing::WithParamInterface<OpeningCase>
{
};

TEST_P (QuirnEditorOpening, SelectsTheFirstBandThatIsOn)
{
    const auto& c = GetParam();
    // Every band is switched off first so the defaults don't decide the selection; ids count from
    // 1, so band 4 is b5_on.
    for (int band = 0; band < numBands; ++band)
        setFromHost ("b" + juce::String (band + 1) + "_on", 0.0f);
    for (const auto band : c.bandsOn)
        setFromHost ("b" + juce::String (band + 1) + "_on", 1.0f);

    open();
    ASSERT_NE (editor, nullptr) << "the processor opens the product editor";
    EXPECT_EQ (editor->getDisplay().getSelectedBand(), c.selected) << c.name;
    EXPECT_EQ (editor->getPanel().getSelectedBand(), c.selected) << c.name << ": the panel follows the display";
    EXPECT_EQ (editor->getPanel().isVisible(), c.selected >= 0) << c.name;
}

// Bands 4 and 2 are listed with the higher one first, so the selection must come from the lowest
// index, not from the order they were set; spaces are removed from names because gtest test names
// may not contain them.
INSTANTIATE_TEST_SUITE_P (
    Bands, QuirnEditorOpening,
    ::testing::Values (OpeningCase { "no band on", {}, -1 },
                       OpeningCase { "bands 3 and 5 on", { 4, 2 }, 2 },
                       OpeningCase { "only the last band on", { 15 }, 15 }),
    [] (const auto& row) { return juce::String (row.param.name).removeCharacters (" ").toStdString(); });

TEST_F (QuirnEditorFixture, OpensAtItsBaseSizeInTheProductSkin)
{
    // The forced skin is shared, so it is cleared first to show that opening the editor is what
    // sets it.
    kalvo::forcedSkin().reset();
    open();
    EXPECT_EQ (kalvo::forcedSkin(), std::optional<kalvo::Skin> (kalvo::productSkin));
    EXPECT_EQ (editor->getWidth(), 1100);
    EXPECT_EQ (editor->getHeight(), 720);
}

TEST_F (QuirnEditorFixture, LaysOutDisplayStripAndPanel)
{
    open();
    // Worked layout: the display keeps 1012 of the 1100 px; the strip takes 76 px with 6 px on
    // either side and is inset 10 px top and bottom, giving 580; the 336 px panel sits at the
    // display's bottom, at 652 minus 336.
    const juce::Rectangle<int> area (0, 52, 1100, 600);
    editor->layoutContent (area);
    EXPECT_EQ (editor->getDisplay().getBounds(), juce::Rectangle<int> (0, 52, 1012, 600));
    EXPECT_EQ (editor->getStrip().getBounds(), juce::Rectangle<int> (1018, 62, 76, 580));
    EXPECT_EQ (editor->getPanel().getBounds(), juce::Rectangle<int> (0, 652 - 336, 1012, 336)) << "the panel lies over the display's bottom";

    // At 40 by 10 the strip keeps its 6 px margins, leaving 28 px, and its height drops to 0 after
    // the 20 px inset.
    editor->layoutContent ({ 0, 0, 40, 10 });
    EXPECT_EQ (editor->getDisplay().getWidth(), 0) << "a narrow area goes to the strip";
    EXPECT_EQ (editor->getStrip().getBounds(), juce::Rectangle<int> (6, 10, 28, 0));
}

TEST_F (QuirnEditorFixture, TurningOutputSwitchesAutoGainOffInTheSameUndoStep)
{
    setFromHost ("autoGain", 1.0f);
    open();
    // History is cleared after opening, so the only undoable step is the knob turn.
    processor.undoManager.clearUndoHistory();
    const auto outputBefore = processor.outputParameter->get();

    editor->getOutputKnob().setNormalisedValue (0.8f, false);
    EXPECT_FALSE (processor.autoGainParameter->get()) << "turning Output switches AUTO off";
    EXPECT_NE (processor.outputParameter->get(), outputBefore);

    processor.undo();
    EXPECT_TRUE (processor.autoGainParameter->get()) << "one undo brings AUTO back";
    EXPECT_FLOAT_EQ (processor.outputParameter->get(), outputBefore) << "and the Output value with it";
    EXPECT_FALSE (processor.undoManager.canUndo()) << "the turn was one step";

    // Scale is turned once, AUTO is set back on, then Scale is turned again, so the second turn
    // shows that Scale does not switch AUTO off.
    editor->getScaleKnob().setNormalisedValue (0.2f, false);
    setFromHost ("autoGain", 1.0f);
    editor->getScaleKnob().setNormalisedValue (0.3f, false);
    EXPECT_TRUE (processor.autoGainParameter->get()) << "Scale leaves AUTO alone";
}

TEST_F (QuirnEditorFixture, RemovingTheSelectedBandIsOneNamedStep)
{
    // b7 is band index 6 and the only band on, so opening the editor selects it.
    setFromHost ("b7_on", 1.0f);
    open();
    ASSERT_EQ (editor->getDisplay().getSelectedBand(), 6);
    processor.undoManager.clearUndoHistory();

    editor->removeSelectedBand();
    EXPECT_FALSE (processor.bandParameters[6].on->get()) << "the band is off";
    EXPECT_EQ (editor->getDisplay().getSelectedBand(), -1);
    EXPECT_FALSE (editor->getPanel().isVisible()) << "the panel hides with the selection";
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Remove band");

    processor.undo();
    EXPECT_TRUE (processor.bandParameters[6].on->get()) << "undo brings the band back";

    // Removing the band cleared the selection and the undo is not expected to restore it, so this
    // call should leave band 6 on.
    editor->removeSelectedBand();
    EXPECT_TRUE (processor.bandParameters[6].on->get()) << "with nothing selected nothing is removed";
}

TEST_F (QuirnEditorFixture, PanelPlacementFollowsTheSelectedNode)
{
    setFromHost ("b1_on", 1.0f);
    setFromHost ("b1_freq", 8000.0f);
    open();
    auto& display = editor->getDisplay();
    auto& panel = editor->getPanel();
    const auto node = display.getNodePosition (0);
    ASSERT_NE (panel.nodeXProvider, nullptr);
    // The providers report in panel coordinates: a display point plus the display's offset from
    // the panel.
    EXPECT_FLOAT_EQ (panel.nodeXProvider(), node.x + (float) (display.getX() - panel.getX())) << "the node in panel coordinates";
    EXPECT_EQ (panel.bandBoundsProvider(),
               display.getBandBounds (0).translated ((float) (display.getX() - panel.getX()), (float) (display.getY() - panel.getY())));
    EXPECT_FALSE (panel.getCardBounds().translated (panel.getX(), panel.getY()).toFloat().contains (node + display.getPosition().toFloat()))
        << "the card keeps clear of the node";

    // With no selection, the x provider returns -1 and the bounds provider returns an empty
    // rectangle.
    display.selectBand (-1);
    EXPECT_FLOAT_EQ (panel.nodeXProvider(), -1.0f);
    EXPECT_TRUE (panel.bandBoundsProvider().isEmpty());
}

TEST_F (QuirnEditorFixture, SettingsMenuOffersColourAndSpectrum)
{
    open();
    juce::PopupMenu menu;
    editor->addSettings (menu);
    juce::StringArray submenus;
    // Only enabled items with submenus are collected, in menu order.
    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
        if (items.getItem().subMenu != nullptr && items.getItem().isEnabled)
            submenus.add (items.getItem().text);
    EXPECT_EQ (submenus, juce::StringArray ({ "Colour", "Spectrum" }));
}

TEST_F (QuirnEditorFixture, AColourChosenAfterTheEditorClosedChangesNothing)
{
    open();
    juce::PopupMenu menu;
    editor->addSettings (menu);
    // A menu runs the chosen item's action through a posted message: the host may close the editor,
    // and then delete the processor, before it comes.
    std::function<void()> chooseBlack;
    // The true argument makes the iterator walk into submenus, where the colour items sit.
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (items.getItem().text == "Black")
            chooseBlack = items.getItem().action;
    ASSERT_TRUE (chooseBlack != nullptr);

    editor.reset();
    // The copied action runs with the editor gone but the processor still alive; the finish is
    // expected to stay Purple.
    chooseBlack();
    EXPECT_EQ (kalvo::vesk::getFinish (processor.parameters.state), kalvo::vesk::Finish::Purple);
}
} // namespace
} // namespace quirn

/*
 * Tests that the band panel ties its controls to the selected band's parameters and writes through
 * the processor's undo manager. BandPanelFixture supplies panel, processor, setFromHost, parameter
 * and value. Tests select a band with setBand, change parameters as a host would, and call
 * timerCallback by hand to run the panel's polling at a known point. Tables cover each knob, the
 * dynamics plate by type and range, Q on a type change, and which controls are enabled by type and
 * slope. Single tests cover selection, Comp on and off, the dropdowns, the keys and the wheel
 * steps.
 */
#include "BandPanelFixture.h"

#include "equalizer/engine/FilterSettings.h"
#include "framework/interface/HelpText.h"
#include "tests/framework/interface/WidgetSupport.h"

namespace quirn::test
{
namespace
{
using KnobGetter = kalvo::Knob* (BandPanel::*) () const noexcept;

// knob is a pointer to a BandPanel getter, so each row names which knob to fetch. suffix is the
// parameter the knob should drive and label is its expected title.
struct KnobCase
{
    const char* name;
    KnobGetter knob;
    const char* suffix;
    const char* label;
};

class BandPanelKnobs : public BandPanelFixture, public ::testing::WithParamInterface<KnobCase>
{
};

TEST_P (BandPanelKnobs, TurnTheSelectedBandsParameterInOneUndoStep)
{
    const auto& c = GetParam();
    panel.setBand (4);
    // A bell, the type for which the enablement table below expects both Q and Gain enabled.
    setFromHost (4, "type", (float) FilterType::bell);
    // Calls the row's getter on panel through the member pointer.
    auto* knob = (panel.*c.knob)();
    ASSERT_NE (knob, nullptr) << c.name;
    EXPECT_EQ (knob->getTitle(), c.label);
    EXPECT_EQ (knob->getParentComponent(), &panel);
    const auto before = parameter (4, c.suffix).getValue();
    // Indices count from zero, so index 4 is parameter "b5_" plus the suffix, and index 3 is the
    // neighbour that must stay unchanged.
    const auto otherBandBefore = parameter (3, c.suffix).getValue();

    knob->setNormalisedValue (0.9f, false);
    auto& p = parameter (4, c.suffix);
    // The expected value goes through convertFrom0to1 and back, so a parameter that rounds or
    // snaps still compares equal to its stored value.
    EXPECT_NEAR (p.getValue(), p.convertTo0to1 (p.convertFrom0to1 (0.9f)), 1.0e-4f) << c.name << " turns \"b5_" << c.suffix << "\"";
    EXPECT_EQ (parameter (3, c.suffix).getValue(), otherBandBefore) << c.name << " leaves band 4 alone";

    // canUndo being false after one undo shows the turn made the only step.
    processor.undoManager.undo();
    EXPECT_EQ (parameter (4, c.suffix).getValue(), before) << c.name << ": one undo restores the value";
    EXPECT_FALSE (processor.undoManager.canUndo()) << c.name << ": the turn was one step";
}

INSTANTIATE_TEST_SUITE_P (
    Band5, BandPanelKnobs,
    ::testing::Values (KnobCase { "Freq", &BandPanel::getFreqKnob, "freq", "Freq" },
                       KnobCase { "Gain", &BandPanel::getGainKnob, "gain", "Gain" },
                       KnobCase { "Q", &BandPanel::getQKnob, "q", "Q" },
                       KnobCase { "Range", &BandPanel::getRangeKnob, "dyn", "Range" },
                       KnobCase { "Thresh", &BandPanel::getThresholdKnob, "thr", "Thresh" },
                       KnobCase { "Attack", &BandPanel::getAttackKnob, "att", "Attack" },
                       KnobCase { "Release", &BandPanel::getReleaseKnob, "rel", "Release" },
                       KnobCase { "Ratio", &BandPanel::getRatioKnob, "ratio", "Ratio" }),
    [] (const auto& row) { return std::string (row.param.name); });

using BandPanelSelection = BandPanelFixture;

TEST_F (BandPanelSelection, HiddenWithoutABandAndShownWithOne)
{
    // With no band selected the panel is hidden and has no knobs, yet its providers still answer:
    // the type reads as Bell with eight entries.
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (panel.getFreqKnob(), nullptr);
    EXPECT_EQ (panel.getTypeDropdown().textProvider(), "Bell") << "no band answers as a Bell";
    EXPECT_EQ (panel.getTypeDropdown().countProvider(), 8);
    EXPECT_FALSE (panel.getBypassKey().litProvider());

    panel.setBand (2);
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.getSelectedBand(), 2);
    EXPECT_GT (placementChanges, 0) << "showing reports the placement";

    auto* oldKnob = panel.getFreqKnob();
    // Switching bands rebuilds the knobs, so a knob pointer held across setBand no longer refers
    // to the panel's current knob.
    panel.setBand (7);
    EXPECT_NE (panel.getFreqKnob(), nullptr);
    EXPECT_NE (panel.getFreqKnob(), oldKnob) << "a new band gets new knobs";

    const auto changesBefore = placementChanges;
    // Hiding clears the knobs again, as before the first selection.
    panel.setBand (-1);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (panel.getQKnob(), nullptr);
    EXPECT_GT (placementChanges, changesBefore) << "hiding reports the placement";

    // 16 is out of range and leaves the selection at -1, as setBand(-1) would.
    panel.setBand (16);
    EXPECT_EQ (panel.getSelectedBand(), -1) << "a band out of range selects nothing";
}

TEST_F (BandPanelSelection, QHelpFollowsTheTypeWhenTheKnobsAreMade)
{
    // The help text is fixed when the knobs are made, from the type at that moment, so the type is
    // set before setBand.
    setFromHost (0, "type", (float) FilterType::highCut);
    panel.setBand (0);
    EXPECT_EQ (kalvo::getHelp (*panel.getQKnob()), "Q: corner resonance. Q 0.71 = no bump, higher adds a bump. Reset = 0.71");
    // A cut resets Q to 1/sqrt(2), not to 1.
    panel.getQKnob()->resetToDefault();
    EXPECT_NEAR (value (0, "q"), 0.70710677f, 1.0e-4f) << "a cut resets to Q 0.71";
    // A notch gets the general Q text.
    setFromHost (1, "type", (float) FilterType::notch);
    panel.setBand (1);
    EXPECT_EQ (kalvo::getHelp (*panel.getQKnob()), "Q: bandwidth (bells) or resonance (cuts). Scroll over a node too");
    EXPECT_EQ (kalvo::getHelp (*panel.getFreqKnob()).substring (0, 10), "Frequency:");
}

struct PlateCase
{
    const char* name;
    int type;
    float range;
    bool shown;
};

class BandPanelPlate : public BandPanelFixture, public ::testing::WithParamInterface<PlateCase>
{
};

// Each row sets the type and range before selecting the band, so the plate is decided when the
// knobs are made.
TEST_P (BandPanelPlate, ShownOnlyForDynamicBands)
{
    const auto& c = GetParam();
    setFromHost (0, "type", (float) c.type);
    setFromHost (0, "dyn", c.range);
    panel.setBand (0);
    EXPECT_EQ (panel.isDynamicsShown(), c.shown) << c.name;
    EXPECT_EQ (panel.getRangeKnob()->isVisible(), c.shown) << c.name << ": Range knob";
    EXPECT_EQ (panel.getRatioKnob()->isVisible(), c.shown) << c.name << ": Ratio knob";
    EXPECT_EQ (panel.getCompSwitch().getSelected(), c.shown ? 1 : 0) << c.name << ": Comp switch";
    // The layout moves by 147 pixels. With the plate shown the card starts at 32 and the plate at
    // 179; without it the card takes 179 and the plate drops to 326.
    EXPECT_EQ (panel.getCardBounds().getY(), c.shown ? 32 : 179) << c.name << ": the card rises over the plate";
    EXPECT_EQ (panel.getDynamicsPlateBounds().getY(), c.shown ? 179 : 326) << c.name;
    // The Range knob sits 15 pixels into the plate in either layout.
    EXPECT_EQ (panel.getRangeKnob()->getY(), panel.getDynamicsPlateBounds().getY() + 15) << c.name;
}

// Only bell and shelf types with a range show the plate. -0.1 dB already shows it and 0.03 dB does
// not, while cuts, notch and tilt never show it.
INSTANTIATE_TEST_SUITE_P (
    Types, BandPanelPlate,
    ::testing::Values (PlateCase { "DynamicBell", FilterType::bell, -6.0f, true },
                       PlateCase { "DynamicLowShelf", FilterType::lowShelf, 5.0f, true },
                       PlateCase { "DynamicHighShelf", FilterType::highShelf, -0.1f, true },
                       PlateCase { "StaticBell", FilterType::bell, 0.0f, false },
                       PlateCase { "BellBelowTheThreshold", FilterType::bell, 0.03f, false },
                       PlateCase { "LowCutWithARange", FilterType::lowCut, -6.0f, false },
                       PlateCase { "NotchWithARange", FilterType::notch, -6.0f, false },
                       PlateCase { "TiltWithARange", FilterType::tiltShelf, -6.0f, false }),
    [] (const auto& row) { return std::string (row.param.name); });

using BandPanelComp = BandPanelFixture;

TEST_F (BandPanelComp, OnRestoresTheRememberedRangeElseMinusThree)
{
    panel.setBand (0);
    // Segment 1 of the Comp switch means on. With no remembered range the band starts at -3 dB.
    panel.getCompSwitch().selectSegment (1);
    EXPECT_TRUE (panel.isDynamicsShown());
    EXPECT_NEAR (value (0, "dyn"), -3.0f, 1.0e-4f) << "a range never set starts at -3 dB";
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Comp on");

    setFromHost (0, "dyn", 5.0f);
    // Comp off zeroes the range and keeps +5 dB for the next Comp on.
    panel.setComp (false);
    EXPECT_FALSE (panel.isDynamicsShown());
    EXPECT_FALSE (panel.getThresholdKnob()->isVisible());
    EXPECT_EQ (value (0, "dyn"), 0.0f);
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Comp off");

    panel.setComp (true);
    EXPECT_NEAR (value (0, "dyn"), 5.0f, 1.0e-4f) << "off at +5 dB and on again restores +5 dB";

    // 0.03 dB does not open the plate, so Comp off only closes it, with no write and no undo step.
    setFromHost (0, "dyn", 0.03f);
    processor.undoManager.clearUndoHistory();
    panel.setComp (false);
    EXPECT_NEAR (value (0, "dyn"), 0.03f, 1.0e-4f) << "off at 0.03 dB changes nothing but the plate";
    EXPECT_FALSE (panel.isDynamicsShown());
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (BandPanelComp, TheTimerFollowsTheRangeAndTheType)
{
    panel.setBand (0);
    setFromHost (0, "dyn", -4.0f);
    // Runs the panel's polling once: a range set by the host opens the plate.
    panel.timerCallback();
    EXPECT_TRUE (panel.isDynamicsShown()) << "a range set elsewhere opens the plate";

    // A cut cannot keep dynamics. The next tick closes the plate and writes Comp off itself, while
    // -4 dB stays remembered for the band.
    panel.changeBandType (FilterType::lowCut);
    panel.timerCallback();
    EXPECT_FALSE (panel.isDynamicsShown()) << "a cut closes the plate within one tick";
    EXPECT_EQ (value (0, "dyn"), 0.0f);
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Comp off");

    panel.changeBandType (FilterType::bell);
    panel.setComp (true);
    EXPECT_NEAR (value (0, "dyn"), -4.0f, 1.0e-4f) << "the range was remembered for the band";

    // A range zeroed by the host closes the plate on the next tick.
    setFromHost (0, "dyn", 0.0f);
    panel.timerCallback();
    EXPECT_FALSE (panel.isDynamicsShown()) << "a range zeroed elsewhere closes the plate";
}

TEST_F (BandPanelComp, APlateThatClosesUnderADraggedKnobEndsTheDragBeforeTheRangeIsZeroed)
{
    panel.setBand (0);
    panel.setComp (true);
    auto& range = *panel.getRangeKnob();
    kalvo::test::GestureCounter gestures;
    parameter (0, "dyn").addListener (&gestures);
    // Builds a left-button event on the Range knob, dy pixels from a fixed start. A non-zero dy
    // marks the event as dragged since the press.
    const auto pressAt = [&] (float dy)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> start (35.0f, 50.0f);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), start.translated (0.0f, dy),
                                 juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &range, &range, now, start, now, 1,
                                 dy != 0.0f);
    };
    range.mouseDown (pressAt (0.0f));
    range.mouseDrag (pressAt (-20.0f));
    range.mouseDrag (pressAt (-40.0f));
    const auto dragged = value (0, "dyn");
    // The upward drag must have moved the range off -3 dB, or the undo check at the end would
    // prove nothing.
    ASSERT_NE (dragged, -3.0f);

    // The host makes the band a cut: the next tick closes the plate.
    panel.changeBandType (FilterType::lowCut);
    panel.timerCallback();
    // Drags and releases after the plate has closed; the knob must write nothing more.
    range.mouseDrag (pressAt (-60.0f));
    range.mouseUp (pressAt (-60.0f));
    parameter (0, "dyn").removeListener (&gestures);

    EXPECT_EQ (value (0, "dyn"), 0.0f) << "the hidden knob writes nothing more";
    // The counter listens to the parameter's gestures. Equal counts show the drag was ended when
    // the plate closed.
    EXPECT_EQ (gestures.begun, gestures.ended);
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Comp off");
    processor.undo();
    // Undoing Comp off restores the dragged value, so the drag's value was written before the
    // range was zeroed.
    EXPECT_EQ (value (0, "dyn"), dragged) << "undoing Comp off brings back the range as the drag left it";
}

TEST_F (BandPanelComp, ARangeResetByItsOwnKnobAwayFromThePointerKeepsThePlateOpen)
{
    panel.setBand (0);
    panel.setComp (true);
    panel.timerCallback();
    // As its menu's "Reset to default" does: the menu has taken the pointer off the knob.
    panel.getRangeKnob()->resetToDefault();
    // A reset to 0 by the Range knob itself does not close the plate on the next tick.
    panel.timerCallback();
    EXPECT_EQ (value (0, "dyn"), 0.0f);
    EXPECT_TRUE (panel.isDynamicsShown());

    // Host changes to -4 dB and then 0 dB, each followed by a tick, do close it.
    setFromHost (0, "dyn", -4.0f);
    panel.timerCallback();
    setFromHost (0, "dyn", 0.0f);
    panel.timerCallback();
    EXPECT_FALSE (panel.isDynamicsShown()) << "a range zeroed elsewhere still closes it";
}

TEST_F (BandPanelComp, AttackAndReleaseTakeTheWordAutoAndRefuseOtherWords)
{
    panel.setBand (0);
    panel.setComp (true);
    panel.timerCallback();
    for (auto* knob : { panel.getAttackKnob(), panel.getReleaseKnob() })
    {
        // Typed text is committed directly. A number and "auto" are accepted, while any other word
        // is refused.
        EXPECT_TRUE (knob->commitTypedValue ("20"));
        EXPECT_TRUE (knob->commitTypedValue ("auto"));
        // The loop covers both knobs, so the knob's title picks which parameter's text to check.
        EXPECT_EQ (knob->getTitle() == "Attack" ? parameter (0, "att").getCurrentValueAsText() : parameter (0, "rel").getCurrentValueAsText(), "Auto");
        EXPECT_FALSE (knob->commitTypedValue ("slow"));
    }
}

TEST_F (BandPanelComp, CompDisabledWithoutDynamics)
{
    setFromHost (0, "type", (float) FilterType::notch);
    panel.setBand (0);
    EXPECT_FALSE (panel.getCompSwitch().isEnabled());
    // The disabled Comp switch is drawn at 0.4 alpha.
    EXPECT_FLOAT_EQ (panel.getCompSwitch().getAlpha(), 0.4f);
    setFromHost (0, "type", (float) FilterType::bell);
    // The tick re-reads the type, so a bell enables Comp. Thresh stays disabled while the range is
    // 0.
    panel.timerCallback();
    EXPECT_TRUE (panel.getCompSwitch().isEnabled());
    EXPECT_FALSE (panel.getThresholdKnob()->isEnabled()) << "the plate's timing knobs wait for a range";
}

// from and q are the starting type and Q; to is the new type and expectedQ the Q it should leave.
struct TypeChangeCase
{
    const char* name;
    int from;
    float q;
    int to;
    float expectedQ;
};

class BandPanelTypeChange : public BandPanelFixture, public ::testing::WithParamInterface<TypeChangeCase>
{
};

TEST_P (BandPanelTypeChange, CutsGetAButterworthQFromQOne)
{
    const auto& c = GetParam();
    setFromHost (0, "type", (float) c.from);
    setFromHost (0, "q", c.q);
    panel.setBand (0);
    // Changes the type through the panel, as the type dropdown does.
    panel.changeBandType (c.to);
    EXPECT_EQ ((int) value (0, "type"), c.to) << c.name;
    EXPECT_NEAR (value (0, "q"), c.expectedQ, 1.0e-5f) << c.name;
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Change band type") << c.name;
    // Type and Q change in one undo step named "Change band type", so a single undo restores both.
    processor.undoManager.undo();
    EXPECT_EQ ((int) value (0, "type"), c.from) << c.name << ": one undo restores the type";
    EXPECT_NEAR (value (0, "q"), c.q, 1.0e-5f) << c.name << ": and the Q";
}

// Only a change into a cut from Q exactly 1 sets 1/sqrt(2). Q 2 is kept, cut to cut keeps 1, and a
// notch keeps 1.
INSTANTIATE_TEST_SUITE_P (
    Types, BandPanelTypeChange,
    ::testing::Values (TypeChangeCase { "BellQ1ToHighCut", FilterType::bell, 1.0f, FilterType::highCut, 0.70710677f },
                       TypeChangeCase { "BellQ2ToHighCut", FilterType::bell, 2.0f, FilterType::highCut, 2.0f },
                       TypeChangeCase { "HighCutQ1ToLowCut", FilterType::highCut, 1.0f, FilterType::lowCut, 1.0f },
                       TypeChangeCase { "BellQ1ToNotch", FilterType::bell, 1.0f, FilterType::notch, 1.0f }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST_F (BandPanelSelection, TypeIndicesOutsideTheListAreIgnored)
{
    panel.setBand (0);
    // 8 and -1 lie outside the eight types. Neither writes anything nor adds an undo step.
    panel.getTypeDropdown().onSelect (8);
    panel.getTypeDropdown().onSelect (-1);
    EXPECT_EQ ((int) value (0, "type"), FilterType::bell);
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (BandPanelSelection, TypeMenuTicksTheCurrentTypeAndChangesIt)
{
    panel.setBand (0);
    const auto menu = panel.getTypeDropdown().buildMenu();
    juce::StringArray names;
    juce::PopupMenu::MenuItemIterator items (menu);
    std::function<void()> chooseHighShelf;
    while (items.next())
    {
        const auto& item = items.getItem();
        names.add (item.text);
        // names.size() is 1 only for the first item, so only the first item, Bell for the
        // untouched band, may be ticked.
        EXPECT_EQ (item.isTicked, names.size() == 1) << item.text;
        if (item.text == "High Shelf")
            chooseHighShelf = item.action;
    }
    EXPECT_EQ (names.size(), 8);
    ASSERT_TRUE (chooseHighShelf);
    // Runs the High Shelf item's action as a menu choice would.
    chooseHighShelf();
    EXPECT_EQ ((int) value (0, "type"), FilterType::highShelf);
    EXPECT_EQ (panel.getTypeDropdown().textProvider(), "High Shelf");
}

TEST_F (BandPanelSelection, SlopeFollowsTheBellOrTheOtherTable)
{
    panel.setBand (0);
    // A bell lists five slopes stored in "bslope". Its first menu entry adds a note that this is
    // the classic bell.
    EXPECT_EQ (panel.getSlopeDropdown().textProvider(), "12 dB/oct");
    EXPECT_EQ (panel.getSlopeDropdown().countProvider(), 5);
    const auto menu = panel.getSlopeDropdown().buildMenu();
    juce::PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "12 dB/oct  (classic bell)");

    panel.getSlopeDropdown().onSelect (2);
    EXPECT_EQ ((int) value (0, "bslope"), 2);
    EXPECT_EQ (panel.getSlopeDropdown().textProvider(), "36 dB/oct");
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Change slope");

    // Changing the type through the host switches the dropdown to the other nine-entry table at
    // once, without a timer tick.
    setFromHost (0, "type", (float) FilterType::lowShelf);
    EXPECT_EQ (panel.getSlopeDropdown().countProvider(), 9);
    panel.getSlopeDropdown().onSelect (8);
    EXPECT_EQ ((int) value (0, "slope"), 8) << "other types set \"slope\"";
    EXPECT_EQ (panel.getSlopeDropdown().textProvider(), "96 dB/oct");
    // Index 9 is past the table and is ignored.
    panel.getSlopeDropdown().onSelect (9);
    EXPECT_EQ ((int) value (0, "slope"), 8) << "a choice past the table is ignored";
}

TEST_F (BandPanelSelection, BypassKeyTogglesTheBandUnderItsName)
{
    panel.setBand (3);
    panel.getBypassKey().onClick();
    // Each click flips byp and names its undo step after the new state.
    EXPECT_EQ (value (3, "byp"), 1.0f);
    EXPECT_TRUE (panel.getBypassKey().litProvider());
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Bypass band");
    panel.getBypassKey().onClick();
    EXPECT_EQ (value (3, "byp"), 0.0f);
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Enable band");

    int removals = 0;
    panel.onRemove = [&] { ++removals; };
    // The remove key only calls onRemove and leaves the removing to its owner.
    panel.getRemoveKey().onClick();
    EXPECT_EQ (removals, 1);
}

// q, gain and slopeDropdown say whether each control should be enabled for the row's type and
// slope.
struct EnablementCase
{
    const char* name;
    int type, slope;
    bool q, gain, slopeDropdown;
};

class BandPanelEnablement : public BandPanelFixture, public ::testing::WithParamInterface<EnablementCase>
{
};

TEST_P (BandPanelEnablement, ControlsThatMeanSomethingForTheType)
{
    const auto& c = GetParam();
    setFromHost (0, "type", (float) c.type);
    setFromHost (0, "slope", (float) c.slope);
    panel.setBand (0);
    EXPECT_EQ (panel.getQKnob()->isEnabled(), c.q) << c.name << ": Q";
    EXPECT_EQ (panel.getGainKnob()->isEnabled(), c.gain) << c.name << ": Gain";
    EXPECT_EQ (panel.getSlopeDropdown().isEnabled(), c.slopeDropdown) << c.name << ": Slope";
    EXPECT_TRUE (panel.getFreqKnob()->isEnabled()) << c.name << ": Freq";
}

// Slope 0 disables Q on a shelf or cut, while slope 1 or 3 enables it. Cuts, notch and band-pass
// lose Gain. Notch, band-pass and tilt lose the slope dropdown. Tilt loses Q even at slope 8, and
// Freq stays enabled in every row.
INSTANTIATE_TEST_SUITE_P (
    Types, BandPanelEnablement,
    ::testing::Values (EnablementCase { "Bell", FilterType::bell, 0, true, true, true },
                       EnablementCase { "LowShelf6dB", FilterType::lowShelf, 0, false, true, true },
                       EnablementCase { "LowShelf12dB", FilterType::lowShelf, 1, true, true, true },
                       EnablementCase { "HighCut6dB", FilterType::highCut, 0, false, false, true },
                       EnablementCase { "LowCut24dB", FilterType::lowCut, 3, true, false, true },
                       EnablementCase { "Notch", FilterType::notch, 1, true, false, false },
                       EnablementCase { "BandPass", FilterType::bandPass, 1, true, false, false },
                       EnablementCase { "Tilt", FilterType::tiltShelf, 8, false, true, false }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST_F (BandPanelSelection, WheelRulesOfTheKnobs)
{
    setFromHost (0, "dyn", -6.0f);
    panel.setBand (0);
    // A range of -6 dB makes the band dynamic, so the Ratio knob is enabled and takes the wheel.
    ASSERT_TRUE (panel.getRatioKnob()->isEnabled()) << "a dynamic band's Ratio takes the wheel";
    // One notch each way is wheelNotchDelta on the vertical axis.
    const juce::MouseWheelDetails up { 0.0f, kalvo::Knob::wheelNotchDelta(), false, false, false };
    const juce::MouseWheelDetails down { 0.0f, -kalvo::Knob::wheelNotchDelta(), false, false, false };
    const auto wheel = [] (kalvo::Knob& knob, const juce::MouseWheelDetails& details) {
        const auto now = juce::Time::getCurrentTime();
        knob.mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 30, 50 }, {}, 0, 0, 0, 0, 0,
                                               &knob, &knob, now, { 30, 50 }, now, 1, false),
                             details);
    };

    // The messages show choice 1 as 2 : 1. The wheel skips choice 2 in both directions, as
    // snapRatioKnob does.
    setFromHost (0, "ratio", 1.0f);
    wheel (*panel.getRatioKnob(), up);
    EXPECT_EQ ((int) value (0, "ratio"), 3) << "up from 2 : 1 lands on 3 : 1";
    wheel (*panel.getRatioKnob(), down);
    EXPECT_EQ ((int) value (0, "ratio"), 1) << "down from 3 : 1 lands on 2 : 1";

    setFromHost (0, "q", 40.0f);
    wheel (*panel.getQKnob(), up);
    EXPECT_NEAR (value (0, "q"), 40.0f, 1.0e-3f) << "Q stops at 40";
    setFromHost (0, "q", 1.0f);
    setFromHost (0, "freq", 1000.0f);
    // Matches the Q1At1kHzUp case in the wheel rule table: 1.0534.
    wheel (*panel.getQKnob(), up);
    EXPECT_NEAR (value (0, "q"), 1.0534f, 1.0e-3f) << "Q 1 at 1 kHz, one notch up";

    setFromHost (0, "gain", 0.0f);
    wheel (*panel.getGainKnob(), up);
    EXPECT_NEAR (value (0, "gain"), 0.8f, 1.0e-4f) << "gain steps 0.8 dB";

    // Frequency is compared in normalised units: one notch adds 1/80 of the range, 0.0125.
    const auto freqBefore = parameter (0, "freq").getValue();
    wheel (*panel.getFreqKnob(), up);
    EXPECT_NEAR (parameter (0, "freq").getValue() - freqBefore, 0.0125f, 1.0e-4f) << "frequency steps 1/80 of its range";
}
}
}

/*
 * Builds the display's popup menus and its band clipboard. Menu items carry numeric ids made of a
 * base from MenuResult or ScreenMenuResult plus an index, and the handlers decode them by testing
 * the highest base first. Menus open asynchronously with a SafePointer, so a result that arrives
 * after the display is gone, or the 0 of a dismissed menu, is dropped. Copy writes a band's
 * parameters as text. Pasting needs recognizable text and a band that is off, the same checks
 * canPasteBand makes before offering the item or taking Ctrl+V.
 */
#include "equalizer/editor/BandClipboard.h"
#include "equalizer/editor/DisplayRange.h"
#include "equalizer/editor/EqDisplay.h"
#include "equalizer/editor/ParameterEdits.h"
#include "equalizer/engine/FilterSettings.h"
#include "equalizer/engine/ParameterLayout.h"
#include "framework/interface/PointerHold.h"
#include "framework/processor/NamedCommand.h"

namespace quirn
{
namespace
{
enum MenuResult
{
    // Item ids are a base plus the choice index, so slope 3 is 203; handleBandMenuAction tests the
    // bases from 400 down, so each range must stay below the next base.
    copyResult = 6,
    pasteResult = 7,
    typeResults = 100,
    slopeResults = 200,
    stereoResults = 300,
    dynamicsResults = 400
};

enum ScreenMenuResult
{
    screenPasteResult = 1,
    noteGridResult = 2
};

juce::PopupMenu::Options menuOptions (juce::Component& target)
{
    return juce::PopupMenu::Options().withTargetComponent (&target).withMousePosition();
}

juce::PopupMenu choiceMenu (const juce::StringArray& names, int firstResult, int ticked)
{
    juce::PopupMenu menu;
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (firstResult + i, names[i], true, i == ticked);
    return menu;
}

// Depends on the FilterType ordering: only types whose value is not above highCut get the slope
// submenu.
bool hasSlopeMenu (int type) { return type <= FilterType::highCut; }

bool hasDynamics (int type)
{
    return type == FilterType::bell || type == FilterType::lowShelf || type == FilterType::highShelf;
}
}

juce::PopupMenu EqDisplay::createBandMenu (int band) const
{
    const auto v = readBand (band);
    // Bells show and store the bell slope choices; other types use the common slope list.
    const bool bell = v.type == FilterType::bell;
    const auto& dmode = *processor.bandParameters[(size_t) band].dmode;

    juce::PopupMenu dynamics;
    // Dynamics mode items are ticked from dmode's index: 0 is above threshold, 1 is below.
    dynamics.addItem (dynamicsResults, "Above threshold: moves when the band is loud", true, dmode.getIndex() == 0);
    dynamics.addItem (dynamicsResults + 1, "Below threshold: moves when the band is quiet", true, dmode.getIndex() == 1);

    juce::PopupMenu menu;
    menu.addSectionHeader ("Band " + juce::String (band + 1));
    menu.addSubMenu ("Type", choiceMenu (bandTypeNames(), typeResults, v.type));
    menu.addSubMenu ("Slope", bell ? choiceMenu (bellSlopeNames(), slopeResults, v.bellSlope)
                                   : choiceMenu (slopeNames(), slopeResults, v.slope),
                     hasSlopeMenu (v.type));
    // The stereo choices map to indices 0 to 4 of the stereo parameter.
    menu.addSubMenu ("Stereo", choiceMenu ({ "Stereo", "Left", "Right", "Mid", "Side" }, stereoResults, v.stereo));
    menu.addSubMenu ("Dynamics acts", dynamics, hasDynamics (v.type));
    menu.addSeparator();
    menu.addItem (copyResult, "Copy band");
    menu.addItem (pasteResult, "Paste band (new)", canPasteBand());
    return menu;
}

void EqDisplay::handleBandMenuAction (int band, int result)
{
    // Ids that arrive for a band outside the valid range are ignored.
    if (band < 0 || band >= numBands)
        return;
    auto& p = processor.bandParameters[(size_t) band];

    if (result == copyResult)
        copyBand (band);
    else if (result == pasteResult)
        pasteBand();
    else if (result >= dynamicsResults)
        setInGesture (*p.dmode, (float) (result - dynamicsResults));
    else if (result >= stereoResults)
        setInGesture (*p.stereo, (float) (result - stereoResults));
    else if (result >= slopeResults)
        setInGesture (readBand (band).type == FilterType::bell ? *p.bslope : *p.slope, (float) (result - slopeResults));
    else if (result >= typeResults)
    {
        // Only the type change opens its own NamedCommand; setBandType may also change Q, and both
        // changes land in that one command.
        kalvo::NamedCommand command (processor.parameters, "Change band type");
        setBandType (band, result - typeResults);
    }
}

void EqDisplay::showBandMenu (int band)
{
    // band is captured by value, so the action applies to the band the menu was opened for.
    createBandMenu (band).showMenuAsync (menuOptions (*this),
                                         [safe = juce::Component::SafePointer<EqDisplay> (this), band] (int result)
                                         {
                                             if (safe != nullptr && result != 0)
                                                 safe->handleBandMenuAction (band, result);
                                         });
}

juce::PopupMenu EqDisplay::createScreenMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (screenPasteResult, "Paste band", canPasteBand());
    menu.addSeparator();
    menu.addItem (noteGridResult, "Note grid (piano)", true, processor.showNoteGrid);
    return menu;
}

void EqDisplay::handleScreenMenuAction (int result)
{
    if (result == screenPasteResult)
        pasteBand();
    else if (result == noteGridResult)
    {
        // showNoteGrid is part of the grid cache key, so the repaint rebuilds the grid image with
        // or without the note grid.
        processor.showNoteGrid = ! processor.showNoteGrid;
        repaintUncovered();
    }
}

void EqDisplay::showScreenMenu()
{
    createScreenMenu().showMenuAsync (menuOptions (*this),
                                      [safe = juce::Component::SafePointer<EqDisplay> (this)] (int result)
                                      {
                                          if (safe != nullptr && result != 0)
                                              safe->handleScreenMenuAction (result);
                                      });
}

void EqDisplay::addRangeItems (juce::PopupMenu& menu)
{
    // Each range item carries its own action; an item is ticked on an exact match with
    // displayRange.
    for (const auto range : { 6.0f, 12.0f, 24.0f, 30.0f })
        menu.addItem (displayRangeText (range), true, range == displayRange,
                      [safe = juce::Component::SafePointer<EqDisplay> (this), range]
                      {
                          if (safe != nullptr)
                              safe->setDisplayRange (range);
                      });
}

void EqDisplay::showRangeMenu()
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Display range");
    addRangeItems (menu);
    // There is no result callback: the items act on their own.
    menu.showMenuAsync (menuOptions (*this));
}

juce::PopupMenu EqDisplay::addAnalyzerMenuItems() const { return analyzer.createSettingsMenu(); }

void EqDisplay::copyBand (int band)
{
    juce::SystemClipboard::copyTextToClipboard (makeBandText (processor.bandParameters[(size_t) band]));
}

bool EqDisplay::canPasteBand() const
{
    // Paste is offered only for recognizable band text and only when at least one band is off.
    if (! isBandText (juce::SystemClipboard::getTextFromClipboard()))
        return false;
    for (int b = 0; b < numBands; ++b)
        if (! readBand (b).on)
            return true;
    return false;
}

void EqDisplay::pasteBand() { pasteBandText (juce::SystemClipboard::getTextFromClipboard()); }

bool EqDisplay::pasteBandText (const juce::String& text)
{
    if (! isBandText (text))
        return false;
    // Same slot choice as addBand: the lowest band that is off.
    int slot = -1;
    for (int b = 0; b < numBands && slot < 0; ++b)
        if (! readBand (b).on)
            slot = b;
    if (slot < 0)
        return false;

    {
        kalvo::NamedCommand command (processor.parameters, "Paste band");
        const auto& p = processor.bandParameters[(size_t) slot];
        // Unlike addBand, this gesture set includes the threshold.
        const ScopedGestures gestures { p.on, p.type, p.freq, p.gain, p.q, p.slope, p.stereo, p.dyn,
                                        p.thr, p.byp, p.ratio, p.dmode, p.att, p.rel, p.bslope };
        applyBandText (text, p);
    }
    selectBand (slot);
    return true;
}

bool EqDisplay::keyPressed (const juce::KeyPress& key)
{
    // While a pointer hold is active, every key is consumed and nothing else happens.
    if (kalvo::isPointerHeld())
        return true;
    if (key == juce::KeyPress ('c', juce::ModifierKeys::ctrlModifier, 0))
    {
        // Returning false lets Ctrl+C pass on when no switched-on band is selected.
        if (selectedBand < 0 || ! readBand (selectedBand).on)
            return false;
        copyBand (selectedBand);
        return true;
    }
    if (key == juce::KeyPress ('v', juce::ModifierKeys::ctrlModifier, 0) && canPasteBand())
    {
        pasteBand();
        return true;
    }
    return false;
}
}

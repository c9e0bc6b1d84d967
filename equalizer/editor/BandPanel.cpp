/*
 * Builds the band panel and turns its controls into edits of the selected band. The constructor
 * wires the dropdowns, keys and switch to callbacks that look the band up afresh through band(),
 * so they follow whichever band is selected. setBand replaces every knob with new ones bound to
 * the new band's parameters. Each user action becomes a parameter change inside a named undo
 * command. setComp switches dynamics and the plate, keeping the last Range of each band. Every
 * change of layout ends in layoutChanged, which lays out, repaints and tells the owner.
 */
#include "equalizer/editor/BandPanel.h"

#include "equalizer/editor/BandControlRules.h"
#include "equalizer/editor/EditorIcons.h"
#include "equalizer/editor/ParameterEdits.h"
#include "equalizer/engine/FilterSettings.h"
#include "equalizer/engine/ParameterLayout.h"
#include "framework/interface/HelpText.h"
#include "framework/interface/Icons.h"
#include "framework/processor/NamedCommand.h"

namespace quirn
{
namespace
{
using kalvo::Knob;

// The count of type choices; it bounds the type dropdown and changeBandType.
constexpr int numTypes = 8;
// The Range, in dB, that turning Comp on gives a band with no remembered Range.
constexpr float defaultRange = -3.0f;
constexpr float freqWheelStep = 0.0125f;
constexpr float gainWheelStep = 0.8f;
}

// The vblank attachment runs one slide frame per display refresh, with the time in seconds from
// the high-resolution millisecond counter. The panel starts hidden, and the 20 Hz timer does
// nothing until a band is selected.
BandPanel::BandPanel (QuirnProcessor& owner)
    : processor (owner),
      bypassKey (kalvo::makePowerIcon(), "Bypass band"),
      removeKey (makeRemoveIcon(), "Remove band"),
      compSwitch ({ "OFF", "ON" }, "Comp"),
      vblank (this, [this] { animatePanelSlide (juce::Time::getMillisecondCounterHiRes() / 1000.0); })
{
    typeDropdown.setTitle ("Band type");
    slopeDropdown.setTitle ("Slope");
    installCallbacks();

    kalvo::setHelp (typeDropdown, "Type: filter shape of this band");
    kalvo::setHelp (slopeDropdown, "Slope: how steep the band's sides are. 12 dB/oct on a bell = the classic bell");
    kalvo::setHelp (bypassKey, "Bypass: mutes this band and keeps it (pressed in = bypassed). Double-click its node too");
    kalvo::setHelp (removeKey, "Remove: deletes this band (or Alt-click its node)");
    kalvo::setHelp (compSwitch, "Comp: dynamic EQ for this band. On opens its plate, off makes the band static");

    for (auto* control : std::initializer_list<juce::Component*> { &typeDropdown, &slopeDropdown, &bypassKey, &removeKey, &compSwitch })
        addAndMakeVisible (control);
    // Hidden until setBand picks a band.
    setVisible (false);
    startTimerHz (20);
}

BandPanel::~BandPanel()
{
    // Stopping here keeps a timer callback from running while the members are already being
    // destroyed.
    stopTimer();
}

const BandParameters* BandPanel::band() const
{
    // Null for -1 or any index outside 0..numBands-1; every caller checks for null.
    return selectedBand >= 0 && selectedBand < numBands ? &processor.bandParameters[(size_t) selectedBand] : nullptr;
}

int BandPanel::bandType() const
{
    const auto* b = band();
    // Without a band the dropdown providers still get an answer, the Bell.
    return b != nullptr ? b->type->getIndex() : FilterType::bell;
}

kalvo::vesk::Finish BandPanel::getPanelFinish() const
{
    return finishProvider ? finishProvider() : kalvo::vesk::Finish::Purple;
}

void BandPanel::installCallbacks()
{
    // One lambda is shared by all three widgets, so a change of finish reaches each of them.
    const auto finish = [this] { return getPanelFinish(); };
    typeDropdown.finishProvider = finish;
    slopeDropdown.finishProvider = finish;
    compSwitch.finishProvider = finish;

    typeDropdown.glyphProvider = [this] { return bandTypeGlyph (bandType()); };
    typeDropdown.textProvider = [this] { return bandTypeNames()[bandType()]; };
    typeDropdown.indexProvider = [this] { return bandType(); };
    typeDropdown.countProvider = [] { return numTypes; };
    typeDropdown.menuBuilder = [this] (juce::PopupMenu& menu) { buildBandTypeMenu (menu); };
    typeDropdown.onSelect = [this] (int index) { changeBandType (index); };

    slopeDropdown.textProvider = [this] { return getSlopeText(); };
    // With no band the slope dropdown shows index 0 out of the Bell slope names, matching the
    // fallback text in getSlopeText.
    slopeDropdown.indexProvider = [this] { return band() != nullptr ? slopeParameter()->getIndex() : 0; };
    slopeDropdown.countProvider = [this] { return band() != nullptr ? slopeParameter()->choices.size() : bellSlopeNames().size(); };
    slopeDropdown.menuBuilder = [this] (juce::PopupMenu& menu) { buildSlopeMenu (menu); };
    slopeDropdown.onSelect = [this] (int index) { setSlopeIndex (index); };

    // The key is lit while the band is bypassed.
    bypassKey.litProvider = [this] { return band() != nullptr && band()->byp->get(); };
    bypassKey.onClick = [this] { toggleBandBypassFromKey(); };
    removeKey.onClick = [this] {
        if (onRemove)
            onRemove();
    };
    // Index 1 is "ON" in the switch's labels.
    compSwitch.onChange = [this] (int index) { setComp (index == 1); };
}

juce::AudioParameterChoice* BandPanel::slopeParameter() const
{
    // A Bell keeps its slope in bslope, every other type in slope. The caller must have checked
    // that a band is selected, because band() is dereferenced here.
    return bandType() == FilterType::bell ? band()->bslope : band()->slope;
}

juce::String BandPanel::getSlopeText() const
{
    if (band() == nullptr)
        return juce::String (bellSlopeDbPerOctave (0)) + " dB/oct";
    const auto index = slopeParameter()->getIndex();
    const auto slope = bandType() == FilterType::bell ? bellSlopeDbPerOctave (index) : slopeDbPerOctave (index);
    return juce::String (slope) + " dB/oct";
}

void BandPanel::buildBandTypeMenu (juce::PopupMenu& menu)
{
    const auto names = bandTypeNames();
    const auto current = bandType();
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (names[i], true, i == current, [safe = juce::Component::SafePointer<BandPanel> (this), i] {
            if (safe != nullptr)
                safe->changeBandType (i);
        });
}

void BandPanel::buildSlopeMenu (juce::PopupMenu& menu)
{
    if (band() == nullptr)
        return;
    auto* parameter = slopeParameter();
    auto names = bandType() == FilterType::bell ? bellSlopeNames() : slopeNames();
    if (bandType() == FilterType::bell)
        names.set (0, names[0] + "  (classic bell)");
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (names[i], true, i == parameter->getIndex(), [safe = juce::Component::SafePointer<BandPanel> (this), parameter, i] {
            if (safe == nullptr)
                return;
            kalvo::NamedCommand command (safe->processor.parameters, "Change slope");
            setInGesture (*parameter, (float) i);
        });
}

void BandPanel::setSlopeIndex (int index)
{
    // Indexes outside the current slope parameter's choices are ignored.
    if (band() == nullptr || index < 0 || index >= slopeParameter()->choices.size())
        return;
    kalvo::NamedCommand command (processor.parameters, "Change slope");
    setInGesture (*slopeParameter(), (float) index);
}

void BandPanel::toggleBandBypassFromKey()
{
    const auto* b = band();
    if (b == nullptr)
        return;
    // A bypassed band is set to 0 (enabled), an active one to 1, and the undo step is named after
    // the direction.
    const auto bypassed = b->byp->get();
    kalvo::NamedCommand command (processor.parameters, bypassed ? "Enable band" : "Bypass band");
    setInGesture (*b->byp, bypassed ? 0.0f : 1.0f);
}

void BandPanel::changeBandType (int type)
{
    const auto* b = band();
    if (b == nullptr || type < 0 || type >= numTypes)
        return;
    // The old type is read before the change, because the Q rule below needs it.
    const auto old = b->type->getIndex();
    kalvo::NamedCommand command (processor.parameters, "Change band type");
    setInGesture (*b->type, (float) type);
    // Only a switch into a cut from a non-cut whose Q still sits at 1 (within 0.001) moves Q to
    // 0.70710677; a Q the user set, or a change from one cut to the other, is kept. Both changes
    // fall inside the same command.
    if (isCutType (type) && ! isCutType (old) && std::abs (b->q->get() - 1.0f) < 0.001f)
        setInGesture (*b->q, defaultQForType (type));
}

void BandPanel::setComp (bool on)
{
    const auto* b = band();
    if (b == nullptr)
        return;
    // A plate knob held in mid-drag lets go before its range is zeroed under it.
    if (! on)
        setPlateKnobsVisible (false);
    const auto range = b->dyn->get();
    auto& remembered = rememberedRange[(size_t) selectedBand];
    // Turning on writes a Range only when the band is static: the remembered Range if it is itself
    // dynamic, else -3 dB. The remembered values start at 0, so a band's first Comp on gives -3
    // dB.
    if (on && std::abs (range) < dynamicRangeThreshold)
    {
        kalvo::NamedCommand command (processor.parameters, "Comp on");
        setInGesture (*b->dyn, std::abs (remembered) >= dynamicRangeThreshold ? remembered : defaultRange);
    }
    else if (! on && std::abs (range) >= dynamicRangeThreshold)
    {
        remembered = range;
        kalvo::NamedCommand command (processor.parameters, "Comp off");
        setInGesture (*b->dyn, 0.0f);
    }

    // The switch, the plate and the layout follow the request even when no parameter was written.
    dynamicsShown = on;
    compSwitch.setSelected (on ? 1 : 0);
    setPlateKnobsVisible (on);
    updatePlacement (false);
    layoutChanged();
}

void BandPanel::setBand (int newBand)
{
    // The card jumps into place instead of sliding when no band was shown before or the panel was
    // hidden.
    const auto jump = selectedBand < 0 || ! isVisible();
    selectedBand = newBand >= 0 && newBand < numBands ? newBand : -1;
    // The old knobs are destroyed for every new selection; for -1 they stay null.
    for (auto* knob : { &freqKnob, &gainKnob, &qKnob, &rangeKnob, &thresholdKnob, &attackKnob, &releaseKnob, &ratioKnob })
        knob->reset();
    setVisible (selectedBand >= 0);

    if (const auto* b = band())
    {
        createKnobs (*b);
        // The new band's Range becomes the baseline, so the timer does not read it as a change
        // from outside.
        lastRange = b->dyn->get();
        rangeSetByItsKnob = false;
        // The plate opens only for a type that allows dynamics with a Range at or above the
        // threshold.
        dynamicsShown = allowsDynamics (b->type->getIndex()) && std::abs (lastRange) >= dynamicRangeThreshold;
        compSwitch.setSelected (dynamicsShown ? 1 : 0);
        setPlateKnobsVisible (dynamicsShown);

        // Clearing the cached signature and pointer x makes the timerCallback call below repaint
        // all of it; -1 never equals a bypass state of 0 or 1.
        stateSignature = {};
        lastPointerX = -1.0f;
        lastBypassed = -1;
        timerCallback();
        updatePlacement (jump);
    }
    layoutChanged();
}

void BandPanel::createKnobs (const BandParameters& b)
{
    auto* undo = &processor.undoManager;
    // Each knob is bound to its parameter and the processor's undo manager, gets its help text and
    // becomes a visible child.
    const auto make = [&] (juce::RangedAudioParameter* parameter, const char* label, Knob::Style style, const char* help) {
        auto knob = std::make_unique<Knob> (*parameter, undo, label, style);
        kalvo::setHelp (*knob, help);
        addAndMakeVisible (*knob);
        return knob;
    };
    const auto type = b.type->getIndex();
    freqKnob = make (b.freq, "Freq", Knob::Style::plain,
                     "Frequency: center or corner frequency, 10 Hz to 30 kHz. The graph shows 20 Hz to 20 kHz, so a band above "
                     "20 kHz sits off the visible graph (it still works). Drag a node left or right too");
    gainKnob = make (b.gain, "Gain", Knob::Style::prominent, "Gain: boost or cut for this band. Drag a node up or down too");
    // The Q help text is chosen from the type at the moment the knobs are made.
    qKnob = make (b.q, "Q", Knob::Style::plain,
                  isCutType (type) ? "Q: corner resonance. Q 0.71 = no bump, higher adds a bump. Reset = 0.71"
                               : "Q: bandwidth (bells) or resonance (cuts). Scroll over a node too");
    rangeKnob = make (b.dyn, "Range", Knob::Style::prominent,
                      "Range: gain change when the band gets loud. Minus cuts, plus boosts, 0 = static");
    // The flag is read and cleared on the next timer tick.
    rangeKnob->onChange = [this] { rangeSetByItsKnob = true; };
    thresholdKnob = make (b.thr, "Thresh", Knob::Style::plain, "Threshold: dynamic gain starts moving past this band level");
    attackKnob = make (b.att, "Attack", Knob::Style::plain,
                       "Attack: how fast the dynamic gain reacts. Auto follows the band frequency");
    releaseKnob = make (b.rel, "Release", Knob::Style::plain,
                        "Release: how fast the dynamic gain recovers. Auto follows the band frequency");
    ratioKnob = make (b.ratio, "Ratio", Knob::Style::plain, "Ratio: how strongly the dynamic gain follows the level");

    // Each notch reads the band's current frequency, so the Q step follows frequency changes made
    // after the knobs were created.
    qKnob->setWheelFunction ([this] (float q, int direction, bool fine) {
        const auto* current = band();
        return current != nullptr ? qWheelStep (q, current->freq->get(), direction, fine) : q;
    });
    // A reset takes the Q of the current type, not of the type the knob was made for.
    qKnob->defaultValueProvider = [this] { return defaultQForType (bandType()); };
    freqKnob->wheelStep = freqWheelStep;
    freqKnob->setWheelFunction ({});
    gainKnob->setWheelFunction (kalvo::wheel::linear (gainWheelStep));
    ratioKnob->snapFunction = snapRatioKnob;
}

void BandPanel::setPlateKnobsVisible (bool visible)
{
    // Knobs that are not made yet are skipped.
    for (auto* knob : { rangeKnob.get(), thresholdKnob.get(), attackKnob.get(), releaseKnob.get(), ratioKnob.get() })
        if (knob != nullptr)
            knob->setVisible (visible);
}

void BandPanel::layoutChanged()
{
    // Laying out comes first, so the owner, when told, sees the new bounds.
    resized();
    repaint();
    if (onPlacementChanged)
        onPlacementChanged();
}
}

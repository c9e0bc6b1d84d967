#pragma once

#include "equalizer/engine/QuirnProcessor.h"
#include "framework/interface/Animation.h"
#include "framework/interface/Finish.h"
#include "framework/interface/GlassDropdown.h"
#include "framework/interface/Knob.h"
#include "framework/interface/PanelCard.h"
#include "framework/interface/PearlKey.h"
#include "framework/interface/SegmentSwitch.h"

#include <array>
#include <functional>
#include <memory>

namespace quirn
{
/** The floating card of controls for the selected band: type, slope, bypass, remove, Freq, Gain and Q, and,
    for a dynamic band, a plate with Range, Thresh, Attack, Release and Ratio. It lies over the bottom of the
    display, takes the mouse only on its cards and slides sideways out of the way of the selected node. */
class BandPanel : public juce::Component,
                  public juce::Timer
{
public:
    /** A hidden panel on the processor's bands; its timer follows the band at 20 Hz. */
    explicit BandPanel (QuirnProcessor& processor);
    ~BandPanel() override;

    /** Called by the Remove key. */
    std::function<void()> onRemove;
    /** The finish of the cards and widgets; Purple when unset. */
    std::function<kalvo::vesk::Finish()> finishProvider;
    /** Called after the cards moved, appeared, disappeared or were laid out anew. */
    std::function<void()> onPlacementChanged;
    /** The selected band's node x in panel coordinates, -1 when none. */
    std::function<float()> nodeXProvider;
    /** The selected band's node-and-label box in panel coordinates, empty when none. */
    std::function<juce::Rectangle<float>()> bandBoundsProvider;

    /** Shows the controls of band 0..15 (new knobs for it), or hides the panel for -1. */
    void setBand (int band);
    /** The band shown, -1 = none. */
    int getSelectedBand() const noexcept { return selectedBand; }
    /** Switches the band's dynamics on (restoring its last range, else -3 dB) or off (remembering it). */
    void setComp (bool on);
    /** True while the dynamics plate is shown. */
    bool isDynamicsShown() const noexcept { return dynamicsShown; }
    /** Sets the band's type as one undo step; a new cut from another type with Q 1 gets Q 0.70710677. */
    void changeBandType (int type);

    /** The card's x that keeps the selected node and its label uncovered. */
    float computeCardX() const;
    /** Aims the card at its place: slides there, or jumps when jump is set or it was never placed. */
    void updatePlacement (bool jump);
    /** One frame of the slide at timestamp nowSeconds. */
    void animatePanelSlide (double nowSeconds);
    /** The main card, in panel coordinates. */
    juce::Rectangle<int> getCardBounds() const;
    /** The dynamics plate (below the panel while hidden). */
    juce::Rectangle<int> getDynamicsPlateBounds() const;
    /** The pointer notch above the card for a node at nodeX. */
    juce::Rectangle<float> getPointerBounds (float nodeX) const;
    /** The areas the shown cards cover, without their chamfered corners; empty while hidden. */
    juce::RectangleList<int> getCoveredAreas() const;

    /** The band's controls, for the product editor and for tests; the knobs are null without a band. */
    kalvo::vesk::GlassDropdown& getTypeDropdown() noexcept { return typeDropdown; }
    kalvo::vesk::GlassDropdown& getSlopeDropdown() noexcept { return slopeDropdown; }
    kalvo::vesk::PearlKey& getBypassKey() noexcept { return bypassKey; }
    kalvo::vesk::PearlKey& getRemoveKey() noexcept { return removeKey; }
    kalvo::vesk::SegmentSwitch& getCompSwitch() noexcept { return compSwitch; }
    kalvo::Knob* getFreqKnob() const noexcept { return freqKnob.get(); }
    kalvo::Knob* getGainKnob() const noexcept { return gainKnob.get(); }
    kalvo::Knob* getQKnob() const noexcept { return qKnob.get(); }
    kalvo::Knob* getRangeKnob() const noexcept { return rangeKnob.get(); }
    kalvo::Knob* getThresholdKnob() const noexcept { return thresholdKnob.get(); }
    kalvo::Knob* getAttackKnob() const noexcept { return attackKnob.get(); }
    kalvo::Knob* getReleaseKnob() const noexcept { return releaseKnob.get(); }
    kalvo::Knob* getRatioKnob() const noexcept { return ratioKnob.get(); }

    /** Only the cards take the mouse. */
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    /** Dims a bypassed band's cards, all but the Bypass key. */
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    /** Follows the band's parameters: plate, enablement, repaints and the pointer notch. */
    void timerCallback() override;

private:
    const BandParameters* band() const;
    int bandType() const;
    kalvo::vesk::Finish getPanelFinish() const;
    void installCallbacks();
    void createKnobs (const BandParameters& parameters);
    void setPlateKnobsVisible (bool visible);
    void layoutChanged();
    float shownCardX() const;
    int cardTop() const;
    juce::AudioParameterChoice* slopeParameter() const;
    juce::String getSlopeText() const;
    void buildBandTypeMenu (juce::PopupMenu& menu);
    void buildSlopeMenu (juce::PopupMenu& menu);
    void setSlopeIndex (int index);
    void toggleBandBypassFromKey();
    void updateEnablement (int type, bool allowed, bool active);
    void repaintChangedState();
    void followPointer();
    void repaintPointer (float pointerX);

    QuirnProcessor& processor;
    int selectedBand = -1;
    bool dynamicsShown = false;
    std::array<float, numBands> rememberedRange {};
    juce::String stateSignature;
    float lastPointerX = -1.0f;
    float lastRange = 0.0f;
    // Set by any change the Range knob makes itself, its menu's included (the pointer is then off
    // the knob): such a change keeps the plate open.
    bool rangeSetByItsKnob = false;
    int lastBypassed = -1;
    kalvo::vesk::GlassDropdown typeDropdown;
    kalvo::vesk::GlassDropdown slopeDropdown;
    kalvo::vesk::PearlKey bypassKey;
    kalvo::vesk::PearlKey removeKey;
    kalvo::vesk::SegmentSwitch compSwitch;
    std::unique_ptr<kalvo::Knob> freqKnob, gainKnob, qKnob, rangeKnob, thresholdKnob, attackKnob, releaseKnob, ratioKnob;
    kalvo::vesk::PanelCardCache cardCache;
    kalvo::vesk::PanelCardCache plateCache;
    kalvo::Animation cardX { 0.0f, 0.0f, 110.0f };
    bool placed = false;
    kalvo::FrameClock frameClock;
    juce::VBlankAttachment vblank;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandPanel)
};
}

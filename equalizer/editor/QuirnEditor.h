#pragma once

#include "equalizer/editor/BandPanel.h"
#include "equalizer/editor/EqDisplay.h"
#include "framework/interface/KalvoEditor.h"
#include "framework/interface/Knob.h"
#include "framework/interface/OutputStrip.h"
#include "framework/interface/SegmentSwitch.h"
#include "framework/interface/SwitchAttachment.h"

namespace quirn
{
class QuirnProcessor;

/** The product's editor: the response display, the band panel over its bottom and the output strip. */
class QuirnEditor final : public kalvo::KalvoEditor
{
public:
    /** The whole editor on processor, selecting the first band that is on. */
    explicit QuirnEditor (QuirnProcessor& processor);
    ~QuirnEditor() override;

    /** Places the display, the output strip and the panel between header and footer. */
    void layoutContent (juce::Rectangle<int> area) override;

    /** The parts, for tests. */
    EqDisplay& getDisplay() noexcept { return display; }
    BandPanel& getPanel() noexcept { return panel; }
    kalvo::Knob& getOutputKnob() noexcept { return outputKnob; }
    kalvo::Knob& getScaleKnob() noexcept { return scaleKnob; }
    kalvo::vesk::OutputStrip& getStrip() noexcept { return strip; }
    kalvo::vesk::SegmentSwitch& getAutoGainSwitch() noexcept { return autoGainSwitch; }

    /** Appends the "Colour" and "Spectrum" submenus to the header's settings menu. */
    void addSettings (juce::PopupMenu& menu);
    /** Switches "autoGain" off inside the gesture of the Output change that calls it. */
    void switchAutoGainOff();
    /** Turns the selected band off as the step "Remove band" and selects none. */
    void removeSelectedBand();

private:
    kalvo::vesk::Finish getEditorFinish() const;
    float getSelectedNodeX() const;
    juce::Rectangle<float> getSelectedBandBounds() const;
    void updateCoveredAreas();
    void repaintFinishViews();

    QuirnProcessor& processor;
    EqDisplay display;
    BandPanel panel;
    kalvo::Knob outputKnob;
    kalvo::Knob scaleKnob;
    kalvo::vesk::OutputStrip strip;
    kalvo::vesk::SegmentSwitch autoGainSwitch;
    kalvo::vesk::SwitchAttachment autoGainAttachment;
};
} // namespace quirn

#pragma once

#include "framework/interface/Finish.h"
#include "framework/interface/Knob.h"
#include "framework/interface/MeterBallistics.h"
#include "framework/interface/MeterScale.h"
#include "framework/interface/PanelCard.h"

#include <functional>
#include <vector>

namespace kalvo::vesk
{
/** The output column: a card with a peak readout and clip lamps, a two-bar peak meter with its dB scale
    and, stacked at the bottom, the knobs it is given with an optional control under one of them.
    A click on the strip resets the holds, the lamps and the readout. */
class OutputStrip : public juce::Component
{
public:
    /** A strip showing source, holding knobs (not owned, first at the top), captioned name. */
    OutputStrip (LevelMeterSource& source, std::vector<Knob*> knobs, const juce::String& name);

    /** The finish of the card and screens; Purple when empty. */
    std::function<Finish()> finishProvider;

    /** Places component (not owned; may be null) under the knob at knobIndex, then lays out again. */
    void setAccessory (juce::Component* component, int knobIndex);
    /** The meter's y of a level in dB. */
    float dbToY (float db) const noexcept { return MeterScale { meterArea }.dbToY (db); }
    /** One frame of the meter at timestamp nowSeconds: drains the source, runs the ballistics, repaints. */
    void updateMeter (double nowSeconds);
    /** The meter state. */
    const MeterBallistics& getBallistics() const noexcept { return ballistics; }
    /** The meter screen and the readout screen. */
    juce::Rectangle<float> getMeterArea() const noexcept { return meterArea; }
    juce::Rectangle<float> getReadoutArea() const noexcept { return readoutArea; }
    /** The area every frame repaints: both screens grown by 4 px, up to the top edge. */
    juce::Rectangle<int> getMeterRepaintArea() const;
    /** The readout's text for a peak in dB: one decimal with a true minus sign, "-" at or below -100. */
    static juce::String formatPeakReadout (float db);
    /** Where the left and right clip lamps sit. */
    static juce::Point<float> lampCentre (int channel) noexcept;
    /** The x of the left and right bars; both are barWidth wide. */
    static float barX (int channel) noexcept;
    static constexpr float barWidth = 14.4f;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    Finish currentFinish() const;
    void paintPanel (juce::Graphics& g, Finish finish);
    void paintScale (juce::Graphics& g, const MeterScale& scale);
    void paintTracks (juce::Graphics& g, const MeterScale& scale, float s);
    void paintReadout (juce::Graphics& g);
    void paintBars (juce::Graphics& g, const MeterScale& scale, float s);

    LevelMeterSource& source;
    std::vector<Knob*> knobs;
    juce::String name;
    juce::Component* accessory = nullptr;
    int accessoryKnob = -1;
    MeterBallistics ballistics;
    juce::Rectangle<float> meterArea;
    juce::Rectangle<float> readoutArea;
    PanelCardCache cardCache;
    juce::VBlankAttachment vblank;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputStrip)
};
}

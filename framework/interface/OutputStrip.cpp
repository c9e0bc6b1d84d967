/*
 * Lays out and drives the output column. The constructor adopts the knobs as children and hooks a
 * vertical-blank callback. Each frame, that callback runs the level source through the ballistics
 * and repaints only the meter and readout region. resized places the readout and meter at fixed
 * offsets and stacks the knobs from the bottom up, with extra room below the knob chosen for the
 * accessory. A mouse down resets the ballistics and repaints the whole strip.
 */
#include "framework/interface/OutputStrip.h"

#include "framework/interface/HelpText.h"

namespace kalvo::vesk
{
namespace
{
constexpr float knobPitch = 127.0f;
constexpr float lastKnobRoom = 171.0f;
constexpr float accessoryRoom = 40.0f;
constexpr float noKnobRoom = 40.0f;
}

// The vblank callback fires once per display refresh and passes the high-resolution millisecond
// counter converted to seconds.
OutputStrip::OutputStrip (LevelMeterSource& meterSource, std::vector<Knob*> knobsToShow, const juce::String& caption)
    : source (meterSource),
      knobs (std::move (knobsToShow)),
      name (caption),
      vblank (this, [this] { updateMeter (juce::Time::getMillisecondCounterHiRes() / 1000.0); })
{
    for (auto* knob : knobs)
        addAndMakeVisible (knob);
    setHelp (*this, "Output: peak meter. Click it to reset the peak and the clip lamps");
    setWantsKeyboardFocus (false);
}

// An index matching no knob reserves no slot in the stack, so layout never sets the accessory's
// bounds, although the meter still shrinks for it.
void OutputStrip::setAccessory (juce::Component* component, int knobIndex)
{
    accessory = component;
    accessoryKnob = knobIndex;
    if (accessory != nullptr)
        addAndMakeVisible (accessory);
    resized();
}

juce::Point<float> OutputStrip::lampCentre (int channel) noexcept
{
    return { channel == 0 ? 37.6f : 57.6f, 68.8f };
}

float OutputStrip::barX (int channel) noexcept
{
    return channel == 0 ? 30.4f : 50.4f;
}

juce::String OutputStrip::formatPeakReadout (float db)
{
    if (db <= -100.0f)
        return "-";
    const auto text = juce::String (db, 1);
    // A leading hyphen is replaced by the true minus sign; e.g. "-6.0" keeps "6.0" after the new
    // sign.
    return text.startsWithChar ('-') ? juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")) + text.substring (1) : text;
}

void OutputStrip::updateMeter (double nowSeconds)
{
    ballistics.update (source, nowSeconds);
    repaint (getMeterRepaintArea());
}

juce::Rectangle<int> OutputStrip::getMeterRepaintArea() const
{
    // Either screen may be empty before the first layout; the union is taken only when both have
    // area.
    auto area = meterArea.isEmpty() ? readoutArea : readoutArea.isEmpty() ? meterArea : meterArea.getUnion (readoutArea);
    area = area.expanded (4.0f);
    return area.withTop (0.0f).getSmallestIntegerContainer();
}

void OutputStrip::mouseDown (const juce::MouseEvent&)
{
    ballistics.reset();
    repaint();
}

void OutputStrip::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto extra = accessory != nullptr ? accessoryRoom : 0.0f;
    // This is the height kept clear for the knobs; e.g. two knobs with an accessory give 127 + 171
    // + 40 = 338, and 80 % of that (270.4 px) is taken off the meter's height.
    const auto stack = knobs.empty() ? noKnobRoom : (float) (knobs.size() - 1) * knobPitch + lastKnobRoom + extra;

    readoutArea = { w / 2.0f - 26.4f, 32.8f, 52.8f, 20.8f };
    meterArea = { 25.6f, 83.2f, 44.0f, h - 83.2f - 0.8f * stack };

    // Knobs are placed upward from 14.4 px above the bottom, each 101.6 px (80 % of knobPitch)
    // above the one below.
    auto a = h - 14.4f;
    for (auto i = (int) knobs.size() - 1; i >= 0; --i)
    {
        if (i == accessoryKnob)
        {
            // The accessory's room is taken before its knob is placed, so the accessory sits just
            // below that knob.
            a -= 0.8f * extra;
            if (accessory != nullptr)
                accessory->setBounds (juce::Rectangle<float> (w / 2.0f - 25.6f, a + 9.6f, 51.0f, 22.0f).toNearestInt());
        }
        knobs[(size_t) i]->setBounds (juce::Rectangle<float> (w / 2.0f - 30.0f, a - 85.6f, 60.0f, 86.0f).toNearestInt());
        a -= 101.6f;
    }
}

Finish OutputStrip::currentFinish() const
{
    return finishProvider ? finishProvider() : Finish::Purple;
}
}

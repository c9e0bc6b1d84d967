/*
 * Tests the output strip: how it stacks its knobs and an optional accessory and sizes the meter
 * above them, how MeterScale maps decibels to heights and picks scale marks, and how the peak
 * readout is formatted. Snapshots at render scale 2 check that the bar, the clip lamps and the red
 * readout follow the strip's ballistics, and that a click on the meter clears them.
 */
#include "RenderSupport.h"
#include "WidgetSupport.h"

#include "framework/interface/HelpText.h"
#include "framework/interface/OutputStrip.h"
#include "framework/processor/ParameterFactories.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kalvo::vesk
{
namespace
{
constexpr int stripWidth = 76;
constexpr int stripHeight = 600;

/** Two knobs on their own parameters, as the product editor puts Output and Scale on the strip. */
struct TwoKnobs
{
    std::unique_ptr<juce::AudioParameterFloat> output = params::decibels ("output", "Output", -24.0f, 24.0f, 0.0f, 0.0f);
    std::unique_ptr<juce::AudioParameterFloat> scale = params::decibels ("gainScale", "Scale", -24.0f, 24.0f, 0.0f, 0.0f);
    Knob outputKnob { *output, nullptr, "Output", Knob::Style::prominent };
    Knob scaleKnob { *scale, nullptr, "Scale", Knob::Style::plain };
    // A bare component placed as the accessory; only its bounds, parent and visibility are
    // checked.
    juce::Component autoGain;
};

void feedPeak (LevelMeterSource& source, float peakDb)
{
    juce::AudioBuffer<float> block (2, 4);
    block.clear();
    for (int channel = 0; channel < 2; ++channel)
        block.setSample (channel, 0, std::pow (10.0f, peakDb / 20.0f));
    source.accumulate (block);
}

TEST (OutputStripLayout, KnobsStackFromTheBottomWithRoomForTheAccessory)
{
    LevelMeterSource source;
    TwoKnobs parts;
    OutputStrip strip (source, { &parts.outputKnob, &parts.scaleKnob }, "Peak");
    strip.setBounds (0, 0, stripWidth, stripHeight);
    EXPECT_EQ (parts.scaleKnob.getBounds(), juce::Rectangle<int> (8, stripHeight - 100, 60, 86)) << "last knob at the bottom";
    // Knob positions are fractional offsets rounded to whole pixels: 600 - 201.6 = 398.4 becomes
    // 398.
    EXPECT_EQ (parts.outputKnob.getBounds(), juce::Rectangle<int> (8, 398, 60, 86)) << "first knob 101.6 px higher: h - 201.6";
    // 600 - 83.2 - 0.8 × 298 leaves 278.4 px of meter above the knobs.
    EXPECT_NEAR (strip.getMeterArea().getHeight(), stripHeight - 83.2f - 0.8f * 298.0f, 1.0e-3f);

    // Index 0 puts the accessory under the first knob, Output, and leaves Scale where it was.
    strip.setAccessory (&parts.autoGain, 0);
    EXPECT_EQ (parts.autoGain.getParentComponent(), &strip);
    EXPECT_TRUE (parts.autoGain.isVisible());
    EXPECT_EQ (parts.scaleKnob.getY(), stripHeight - 100) << "the knob without the accessory stays";
    // 600 - 233.6 = 366.4 rounds to 366, 32 px above the earlier 398; the meter below loses the
    // same 32 px, written as 0.8 × 40 more.
    EXPECT_EQ (parts.outputKnob.getY(), juce::roundToInt (stripHeight - 233.6f)) << "32 px more room under the first";
    // The accessory's top is 600 - 138.4 = 461.6, rounded to 462.
    EXPECT_EQ (parts.autoGain.getBounds(), juce::Rectangle<int> (12, juce::roundToInt (stripHeight - 138.4f), 51, 22));
    EXPECT_NEAR (strip.getMeterArea().getHeight(), stripHeight - 83.2f - 0.8f * 338.0f, 1.0e-3f) << "the meter makes room";
    // The readout is 52.8 px wide and centred on x 38, half of the 76 px strip.
    EXPECT_EQ (strip.getReadoutArea(), juce::Rectangle<float> (38.0f - 26.4f, 32.8f, 52.8f, 20.8f));
}

TEST (OutputStripLayout, HelpAndFocus)
{
    LevelMeterSource source;
    OutputStrip strip (source, {}, "Peak");
    EXPECT_EQ (getHelp (strip), "Output: peak meter. Click it to reset the peak and the clip lamps");
    EXPECT_EQ (strip.getDescription(), getHelp (strip));
    EXPECT_FALSE (strip.getWantsKeyboardFocus());
}

struct ScaleCase
{
    const char* name;
    float db, expectedY;
};

class MeterScaleMapping : public ::testing::TestWithParam<ScaleCase>
{
};

TEST_P (MeterScaleMapping, LevelToY)
{
    // The scale's rectangle runs from y 100 to 309.6; 0 dB sits 4.8 px below its top and -60 dB
    // 4.8 px above its bottom, a 200 px span.
    const MeterScale scale { { 25.6f, 100.0f, 44.0f, 209.6f } };
    EXPECT_NEAR (scale.dbToY (GetParam().db), GetParam().expectedY, 1.0e-3f) << GetParam().name;
}

// The mapping is not linear in dB: -12 dB lies 31 % and -24 dB 62 % down the span, while -60 dB is
// at 100 %; levels above 0 or below -60 dB are clamped to the ends.
INSTANTIATE_TEST_SUITE_P (
    Marks, MeterScaleMapping,
    ::testing::Values (ScaleCase { "full scale 4.8 px below the top", 0.0f, 104.8f },
                       ScaleCase { "above full scale stays at the top", 6.0f, 104.8f },
                       ScaleCase { "-12 dB at 31 %", -12.0f, 104.8f + 0.31f * 200.0f },
                       ScaleCase { "-24 dB at 62 %", -24.0f, 104.8f + 0.62f * 200.0f },
                       ScaleCase { "-60 dB 4.8 px above the bottom", -60.0f, 304.8f },
                       ScaleCase { "below -60 dB stays at the bottom", -90.0f, 304.8f }),
    [] (const auto& row) { return "row" + std::to_string (row.index); });

TEST (MeterScaleMarks, MoreMarksOnTallerScreens)
{
    // The set of marks grows in steps with height: 209 px is enough for eight marks and 241 px for
    // ten.
    const auto marksFor = [] (float height) { return MeterScale { { 0.0f, 0.0f, 44.0f, height } }.marks(); };
    EXPECT_EQ (marksFor (208.0f), (std::vector<int> { 0, 6, 12, 24, 60 })) << "208 px high: five marks";
    EXPECT_EQ (marksFor (209.0f), (std::vector<int> { 0, 3, 6, 12, 18, 24, 36, 60 }));
    EXPECT_EQ (marksFor (241.0f), (std::vector<int> { 0, 3, 6, 9, 12, 18, 24, 36, 48, 60 }));
}

TEST (OutputStripReadout, TextOfThePeak)
{
    const juce::String minus (juce::CharPointer_UTF8 ("\xe2\x88\x92"));
    EXPECT_EQ (OutputStrip::formatPeakReadout (0.0f), "0.0");
    EXPECT_EQ (OutputStrip::formatPeakReadout (-3.04f), minus + "3.0") << "a true minus sign";
    // One decimal, rounded, so 2.46 shows as 2.5; positive values carry no sign.
    EXPECT_EQ (OutputStrip::formatPeakReadout (2.46f), "2.5");
    EXPECT_EQ (OutputStrip::formatPeakReadout (-99.9f), minus + "99.9");
    EXPECT_EQ (OutputStrip::formatPeakReadout (-100.0f), "-") << "at or below -100 dB nothing is read";
    EXPECT_EQ (OutputStrip::formatPeakReadout (-120.0f), "-");
}

/** A strip without knobs, rendered at scale 2. */
class OutputStripRender : public ::testing::Test
{
protected:
    OutputStripRender()
    {
        test::useProductSkin();
        strip.setBounds (0, 0, stripWidth, 400);
    }

    // Snapshots cover the whole strip at renderScale, so pixel doubles strip coordinates before
    // reading.
    juce::Image snapshot() { return strip.createComponentSnapshot (strip.getLocalBounds(), true, renderScale); }

    juce::Colour pixel (const juce::Image& image, float x, float y) const
    {
        return image.getPixelAt (juce::roundToInt (x * renderScale), juce::roundToInt (y * renderScale));
    }

    // A loose red test, strong red with weak green and blue, so the checks do not depend on the
    // exact shade.
    static bool isRed (juce::Colour c) { return c.getRed() > 180 && c.getGreen() < 120 && c.getBlue() < 120; }

    static constexpr float renderScale = 2.0f;
    LevelMeterSource source;
    OutputStrip strip { source, {}, "Peak" };
};

TEST_F (OutputStripRender, TheBarReachesUpToTheLevel)
{
    feedPeak (source, -12.0f);
    // One update at time 1.0 lifts the bar straight to -12 dB, so its lit top should sit on
    // dbToY(-12).
    strip.updateMeter (1.0);
    const auto image = snapshot();
    test::writePng (image, "outputstrip-minus12");
    const auto top = strip.dbToY (-12.0f);
    const auto x = OutputStrip::barX (0) + OutputStrip::barWidth / 2.0f;
    // Lit points 3 and 40 px below the line and dark points 4 and 30 px above it pin the bar's top
    // to the -12 dB line within a few pixels.
    for (const auto dy : { 3.0f, 40.0f })
        EXPECT_GT (pixel (image, x, top + dy).getBrightness(), 0.55f) << "the lit bar " << dy << " px below the -12 dB line";
    for (const auto dy : { -4.0f, -30.0f })
        EXPECT_LT (pixel (image, x, top + dy).getBrightness(), 0.25f) << "the dark track " << -dy << " px above it";
}

TEST_F (OutputStripRender, AClipLightsTheLampAndTheReadoutUntilAClick)
{
    const auto unclipped = snapshot();
    feedPeak (source, 0.0f);
    strip.updateMeter (1.0);
    // Half a second later the bar has begun to fall, but the latched lamps stay lit.
    strip.updateMeter (1.5);
    const auto clipped = snapshot();
    test::writePng (clipped, "outputstrip-clipped");
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto lamp = OutputStrip::lampCentre (channel);
        EXPECT_FALSE (isRed (pixel (unclipped, lamp.x, lamp.y))) << "lamp " << channel << " unlit at start";
        EXPECT_TRUE (isRed (pixel (clipped, lamp.x, lamp.y))) << "lamp " << channel << " lit after a full-scale peak";
    }
    // The readout area is rounded to whole strip pixels and then scaled by 2 to address snapshot
    // pixels.
    const auto readout = strip.getReadoutArea().toNearestInt() * (int) renderScale;
    const auto redIn = [&] (const juce::Image& image) {
        int count = 0;
        for (int y = readout.getY(); y < readout.getBottom(); ++y)
            for (int x = readout.getX(); x < readout.getRight(); ++x)
                count += isRed (image.getPixelAt (x, y)) ? 1 : 0;
        return count;
    };
    EXPECT_GT (redIn (clipped), 20) << "the readout shows 0.0 in red";

    // x 38 is the middle of the strip and y 200 lies on the meter; the checks below show the click
    // clears both lamps and the readout.
    test::click (strip, 38.0f, 200.0f);
    const auto afterClick = snapshot();
    EXPECT_FALSE (strip.getBallistics().getChannels()[0].clipped);
    EXPECT_EQ (strip.getBallistics().getPeakReadout(), -120.0f);
    EXPECT_FALSE (isRed (pixel (afterClick, OutputStrip::lampCentre (0).x, OutputStrip::lampCentre (0).y))) << "lamp off after a click";
    EXPECT_EQ (redIn (afterClick), 0) << "the readout shows \"-\" in white after a click";
}

TEST_F (OutputStripRender, RepaintsTheScreensUpToTheTopEdge)
{
    // The repaint area reaches y 0 and covers the meter and the readout with 3.9 px to spare on
    // every side, so anything drawn up to that margin around them is repainted.
    const auto area = strip.getMeterRepaintArea();
    EXPECT_EQ (area.getY(), 0);
    EXPECT_TRUE (area.contains (strip.getMeterArea().expanded (3.9f).getSmallestIntegerContainer()));
    EXPECT_TRUE (area.contains (strip.getReadoutArea().expanded (3.9f).getSmallestIntegerContainer()));
}
}
}

/*
 * Paints the output strip back to front. paint reads the finish and the device pixel scale once.
 * It then draws the cached card and glass screens, the dB marks, the dim tracks and the readout,
 * then any latched clip lamps over the unlit ones. The live bars and hold markers come last, so
 * nothing covers them. Every height comes from one MeterScale over meterArea, and tracks and bars
 * are snapped with the same pixel scale, so their edges line up.
 */
#include "framework/interface/OutputStrip.h"

#include "framework/interface/CaptionFace.h"
#include "framework/interface/CrispText.h"
#include "framework/interface/Fonts.h"
#include "framework/interface/LampFaces.h"
#include "framework/interface/Palette.h"
#include "framework/interface/ScreenFaces.h"

namespace kalvo::vesk
{
namespace
{
// The seed index is fixed, so the strip's card texture is the same on every render, and the cache
// sees the same seed each paint.
constexpr int cardSeedIndex = 37;
constexpr float lampRadius = 2.6f;
const juce::Colour scaleInk (0xfff2f2f5);

float pixelScale (juce::Graphics& g)
{
    // Scales below 0.5 are raised to 0.5, so the 1/s highlight height and the pixel snapping never
    // divide by zero.
    return juce::jmax (g.getInternalContext().getPhysicalPixelScaleFactor(), 0.5f);
}
}

void OutputStrip::paint (juce::Graphics& g)
{
    const auto finish = currentFinish();
    const MeterScale scale { meterArea };
    const auto s = pixelScale (g);
    paintPanel (g, finish);
    paintScale (g, scale);
    paintTracks (g, scale, s);
    paintReadout (g);
    // Lit lamps are drawn over the unlit ones that paintPanel has already painted.
    for (int channel = 0; channel < 2; ++channel)
        if (ballistics.getChannels()[(size_t) channel].clipped)
            drawClipLamp (g, lampCentre (channel), lampRadius);
    paintBars (g, scale, s);
}

void OutputStrip::paintPanel (juce::Graphics& g, Finish finish)
{
    const auto w = (float) getWidth();
    drawCard (cardCache, g, *this, getLocalBounds(), finish, cardSeedIndex);

    // A radial shade centred behind the caption fades out over 32 px, darkening the card under the
    // name.
    g.setGradientFill ({ juce::Colours::black.withAlpha (0.45f), w / 2.0f, 24.0f,
                         juce::Colours::black.withAlpha (0.0f), w / 2.0f + 32.0f, 24.0f, true });
    g.fillRect (juce::Rectangle<float> (w / 2.0f - 32.0f, 14.4f, 64.0f, 17.6f));
    drawCaption (g, name, w / 2.0f, 27.2f, 11.5f, 0.92f, 65.6f);

    drawGlassScreen (g, readoutArea, finish);
    for (int channel = 0; channel < 2; ++channel)
        drawLamp (g, lampCentre (channel), false, lampRadius);
    drawGlassScreen (g, meterArea, finish);
}

void OutputStrip::paintScale (juce::Graphics& g, const MeterScale& scale)
{
    g.setFont (condensedFont (11.0f, 3, true));
    // Labels are right-aligned in the space left of the screen and end 5 px short of it, which
    // leaves room for the tick marks drawn between 3.5 and 1 px from its edge.
    const auto labelWidth = meterArea.getX() - 5.0f;
    for (const auto mark : scale.marks())
    {
        const auto y = scale.dbToY ((float) -mark);
        const juce::String text (mark);
        // A darker copy 0.6 px lower is drawn first as a shadow. The 0 dB label is then drawn
        // brighter than the rest.
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        drawTextSqueezed (g, text, { 0.0f, y - 5.4f, labelWidth, 11.0f }, juce::Justification::centredRight, false);
        g.setColour (scaleInk.withAlpha (mark == 0 ? 0.9f : 0.6f));
        drawTextSqueezed (g, text, { 0.0f, y - 6.0f, labelWidth, 11.0f }, juce::Justification::centredRight, false);
        g.setColour (scaleInk.withAlpha (0.35f));
        g.fillRect (juce::Rectangle<float> (meterArea.getX() - 3.5f, y - 0.4f, 2.5f, 0.8f));
    }
}

void OutputStrip::paintTracks (juce::Graphics& g, const MeterScale& scale, float s)
{
    // Tracks run from 0 dB down to the usable bottom and are snapped like the bars, so a full bar
    // covers its track exactly.
    const auto top = snapToPixels (scale.dbToY (0.0f), s);
    const auto bottom = snapToPixels (scale.usableBottom(), s);
    for (int channel = 0; channel < 2; ++channel)
    {
        const juce::Rectangle<float> track (barX (channel), top, barWidth, bottom - top);
        // The 0.07 alpha makes a faint full-length track behind each bar, with the sheen over it
        // at half opacity.
        g.setGradientFill (makeMeterGradient (scale, 0.07f));
        g.fillRect (track);
        g.setGradientFill (makeMeterSheenGradient (track.getX(), barWidth));
        g.setOpacity (0.5f);
        g.fillRect (track);
        g.setOpacity (1.0f);
    }
    for (int channel = 0; channel < 2; ++channel)
        drawCaption (g, channel == 0 ? "L" : "R", lampCentre (channel).x, meterArea.getBottom() + 14.4f, 9.0f, 0.7f, 0.0f);
}

void OutputStrip::paintReadout (juce::Graphics& g)
{
    const auto peak = ballistics.getPeakReadout();
    // The readout turns red once the highest peak has reached the clip threshold, the same test
    // that latches the lamps.
    drawScreenValue (g, readoutArea, formatPeakReadout (peak), 13.5f, {}, 1.0f, juce::Justification::centred,
                     peak >= MeterBallistics::clipThresholdDb ? clipRed : pearlWhite);
}

void OutputStrip::paintBars (juce::Graphics& g, const MeterScale& scale, float s)
{
    const auto bottom = snapToPixels (scale.usableBottom(), s);
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto& meter = ballistics.getChannels()[(size_t) channel];
        const auto x = barX (channel);
        // Levels at or below -60 dB draw no bar, since the scale reaches its bottom at -60 dB.
        if (meter.level > -60.0f)
        {
            const auto top = snapToPixels (scale.dbToY (meter.level), s);
            const juce::Rectangle<float> bar (x, top, barWidth, bottom - top);
            g.setGradientFill (makeMeterGradient (scale, 1.0f));
            g.fillRect (bar);
            g.setGradientFill (makeMeterSheenGradient (x, barWidth));
            g.fillRect (bar);
            g.setColour (juce::Colours::white.withAlpha (0.55f));
            // The highlight is one device pixel tall, because 1/s turns a physical pixel into
            // logical units.
            g.fillRect (bar.withHeight (1.0f / s));
        }
        if (meter.peakHold > -60.0f)
        {
            // The marker turns red when the held level has reached the clip threshold.
            g.setColour (meter.peakHold >= MeterBallistics::clipThresholdDb ? clipRed : juce::Colours::white.withAlpha (0.95f));
            // The 1.5 px marker is centred on its level before its top is snapped.
            g.fillRect (juce::Rectangle<float> (x, snapToPixels (scale.dbToY (meter.peakHold) - 0.75f, s), barWidth, 1.5f));
        }
    }
}
}

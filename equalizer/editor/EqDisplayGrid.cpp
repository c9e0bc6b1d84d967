/*
 * Paints the static backdrop of the plot: background, dashed frequency lines, dB lines, an
 * optional piano note grid, frequency and dB scales, and a hint when no band is on. paint renders
 * all of that once into an opaque image at the display scale. It reuses that image until
 * makeGridCacheKey changes, a key built from size, scale, display range, the note grid flag and
 * whether any band is on; anything else the grid drew would not refresh. The range badge is drawn
 * live over the image on each paint, because its look follows the hover state. Positions come from
 * frequencyToX and decibelsToY.
 */
#include "equalizer/editor/DisplayRange.h"
#include "equalizer/editor/DisplayScale.h"
#include "equalizer/editor/EqDisplay.h"
#include "equalizer/editor/PlotBackground.h"
#include "framework/interface/Drawing.h"
#include "framework/interface/Fonts.h"
#include "framework/interface/Palette.h"
#include "framework/interface/Theme.h"

#include <cmath>

namespace quirn
{
namespace
{
// Frequencies that get a dashed vertical line across the plot.
constexpr float majorFrequencies[] { 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f };

struct FrequencyLabel
{
    float frequency;
    const char* text;
};
constexpr FrequencyLabel frequencyLabels[] { { 20.0f, "20" },     { 50.0f, "50" },   { 100.0f, "100" }, { 200.0f, "200" },
                                             { 500.0f, "500" },   { 1000.0f, "1k" }, { 2000.0f, "2k" }, { 5000.0f, "5k" },
                                             { 10000.0f, "10k" }, { 20000.0f, "20k" } };

juce::Font scaleFont() { return kalvo::valueFont (11.0f, 2); }

// Rounds to a pixel and moves to its centre so 1 px lines cover one pixel column instead of
// blurring over two: 10.3 becomes 10.5.
float pixelCentre (float v) { return std::round (v) + 0.5f; }

// Spacing of the labelled dB lines: a ±6 range gives 2 dB, ±12 gives 6 dB, and larger ranges 12
// dB.
float decibelLineStep (float range) { return range <= 6.0f ? 2.0f : range <= 12.0f ? 6.0f : 12.0f; }

bool isBlackKey (int note)
{
    // MIDI numbering puts C at pitch class 0, so 1, 3, 6, 8 and 10 are the sharps.
    const auto pitch = note % 12;
    return pitch == 1 || pitch == 3 || pitch == 6 || pitch == 8 || pitch == 10;
}
}

juce::Rectangle<float> EqDisplay::getRangeBadgeBounds() const
{
    // Sits 4 px inside the plot's top-left corner, 18 px high and as wide as the range text plus
    // 14 px.
    return { plotArea.getX() + 4.0f, plotArea.getY() + 4.0f,
             scaleFont().getStringWidthFloat (displayRangeText (displayRange)) + 14.0f, 18.0f };
}

bool EqDisplay::hitTestRangeBadge (juce::Point<float> point) const { return getRangeBadgeBounds().contains (point); }

juce::String EqDisplay::makeGridCacheKey (float scale) const
{
    // Every value that changes what paintGrid draws is in the key; a change in any of them
    // rebuilds the image.
    return juce::String (getWidth()) + "x" + juce::String (getHeight()) + "@" + juce::String (scale) + ":"
           + juce::String (displayRange) + ":" + juce::String ((int) processor.showNoteGrid) + ":"
           + juce::String ((int) anyBandOn());
}

void EqDisplay::paint (juce::Graphics& g)
{
    const auto scale = stableDisplayScale (g, *this, 0.25f, 8.0f);
    const auto key = makeGridCacheKey (scale);
    if (key != gridCacheKey || ! gridImage.isValid())
    {
        gridCacheKey = key;
        // RGB without alpha and not cleared, since paintGrid fills the whole image first; the size
        // is the component size times scale, at least one pixel each way.
        gridImage = juce::Image (juce::Image::RGB, std::max (1, juce::roundToInt ((float) getWidth() * scale)),
                                 std::max (1, juce::roundToInt ((float) getHeight() * scale)), false);
        juce::Graphics imageGraphics (gridImage);
        imageGraphics.addTransform (juce::AffineTransform::scale (scale));
        paintGrid (imageGraphics);
    }
    kalvo::drawPixelAligned (g, *this, gridImage, {}, scale);
    paintRangeBadge (g);
}

void EqDisplay::paintRangeBadge (juce::Graphics& g)
{
    const auto& screen = kalvo::screenTheme();
    // The badge lights only when the pointer is over it and not over a band, a label or a drag.
    const bool hovered = mouseInside && hoverBand < 0 && labelBand < 0 && dragBand < 0
                         && hitTestRangeBadge (lastMousePosition);
    const auto badge = getRangeBadgeBounds();
    g.setColour (screen.textPrimary.withAlpha (hovered ? 0.16f : 0.06f));
    g.fillRoundedRectangle (badge, 3.0f);
    g.setFont (scaleFont());
    g.setColour (hovered ? screen.textPrimary : screen.textSecondary);
    g.drawText (displayRangeText (displayRange), badge, juce::Justification::centred, true);
}

void EqDisplay::paintGrid (juce::Graphics& g)
{
    g.fillAll (kalvo::surfaceBlack);
    paintPlotBackground (g, plotArea);

    const float majorDashes[] { 3.0f, 4.0f };
    g.setColour (kalvo::pearlInk.withAlpha (0.2f));
    for (const auto f : majorFrequencies)
    {
        // Lines end 10 px below the top and 26 px above the bottom, leaving room for the frequency
        // ticks and labels.
        const auto x = pixelCentre (frequencyToX (f));
        g.drawDashedLine ({ x, plotArea.getY() + 10.0f, x, plotArea.getBottom() - 26.0f }, majorDashes, 2, 1.0f);
    }

    // The note grid lies over the dB lines and under every scale's marks and labels.
    paintDecibelLines (g);
    if (processor.showNoteGrid)
        paintNoteGrid (g);
    paintFrequencyScale (g);
    paintDecibelScale (g);
    if (! anyBandOn())
        paintEmptyHint (g);
}

void EqDisplay::paintDecibelLines (juce::Graphics& g)
{
    const auto range = displayRange;
    const auto step = decibelLineStep (range);
    const float fineDashes[] { 1.0f, 5.0f };

    // Lines run from one step above -range to below +range, so the edges get none: a 12 dB range
    // draws -6, 0 and +6.
    for (auto v = step - range; v < range; v += step)
    {
        const auto y = pixelCentre (decibelsToY (v));
        // 0 dB is a solid full-width line; the others are dashed and inset 38 px on the left,
        // clear of the labels, and 14 px on the right, clear of the ticks.
        if (std::abs (v) < 0.01f)
        {
            g.setColour (kalvo::pearlInk.withAlpha (0.22f));
            g.drawLine (plotArea.getX(), y, plotArea.getRight(), y, 1.0f);
        }
        else
        {
            g.setColour (kalvo::pearlInk.withAlpha (0.08f));
            g.drawDashedLine ({ plotArea.getX() + 38.0f, y, plotArea.getRight() - 14.0f, y }, fineDashes, 2, 1.0f);
        }
    }
}

void EqDisplay::paintDecibelScale (juce::Graphics& g)
{
    const auto range = displayRange;
    const auto step = decibelLineStep (range);
    // Ticks include both edges, every 1 dB up to a 12 dB range and every 3 dB beyond; a tick is
    // major when it is a multiple of the line step, so at 30 dB the majors are -24, -12, 0, 12 and
    // 24.
    const auto tickStep = range <= 12.0f ? 1.0f : 3.0f;
    for (auto t = -range; t <= range; t += tickStep)
    {
        const bool major = std::fmod (std::abs (t), step) < 0.01f;
        const auto y = pixelCentre (decibelsToY (t));
        g.setColour (kalvo::pearlInk.withAlpha (major ? 0.55f : 0.18f));
        g.drawLine (plotArea.getRight() - (major ? 8.0f : 4.0f), y, plotArea.getRight(), y, 1.0f);
    }

    g.setFont (scaleFont());
    g.setColour (kalvo::pearlInk.withAlpha (0.55f));
    for (auto v = step - range; v < range; v += step)
    {
        const auto value = juce::roundToInt (v);
        // Positive values get a plus sign; labels sit at the same values as the dB lines.
        g.drawText ((value > 0 ? "+" : "") + juce::String (value),
                    juce::Rectangle<float> (plotArea.getX() + 6.0f, decibelsToY (v) - 8.0f, 32.0f, 15.0f),
                    juce::Justification::centredLeft, false);
    }
}

void EqDisplay::paintFrequencyScale (juce::Graphics& g)
{
    const auto tickTop = plotArea.getBottom() - 22.0f;
    // Ticks go at 1 to 9 times each decade from 10 Hz, skipping any outside the plot's frequency
    // range; 1, 2 and 5 get the longer major tick.
    for (auto decade = 10.0f; decade <= 10000.0f; decade *= 10.0f)
        for (int digit = 1; digit <= 9; ++digit)
        {
            const auto f = (float) digit * decade;
            if (f < minFrequency || f > maxFrequency)
                continue;
            const bool major = digit == 1 || digit == 2 || digit == 5;
            const auto x = pixelCentre (frequencyToX (f));
            g.setColour (kalvo::pearlInk.withAlpha (major ? 0.55f : 0.2f));
            g.drawLine (x, tickTop, x, tickTop + (major ? 7.0f : 4.0f), 1.0f);
        }

    g.setFont (scaleFont());
    g.setColour (kalvo::pearlInk.withAlpha (0.55f));
    for (const auto& label : frequencyLabels)
    {
        // Labels are kept 12 px from the left edge and 14 px from the right; the max keeps
        // jlimit's bounds in order when the plot is narrower than 26 px.
        const auto cx = juce::jlimit (plotArea.getX() + 12.0f, std::max (plotArea.getX() + 12.0f, plotArea.getRight() - 14.0f),
                                      frequencyToX (label.frequency));
        g.drawText (label.text, juce::Rectangle<float> (cx - 22.0f, plotArea.getBottom() - 14.0f, 44.0f, 13.0f),
                    juce::Justification::centred, false);
    }
}

void EqDisplay::paintNoteGrid (juce::Graphics& g)
{
    const auto& screen = kalvo::screenTheme();
    // Pixel width of one semitone on the log axis: with maxFrequency / minFrequency of 1000 and a
    // 600 px plot, 600 * 0.0578 / 6.908 ≈ 5.0 px, which is enough for the fine grid.
    const auto semitone = plotArea.getWidth() * std::log (std::pow (2.0f, 1.0f / 12.0f)) / std::log (maxFrequency / minFrequency);
    // Below 4 px per semitone, only the C lines and labels are drawn.
    const bool fine = semitone >= 4.0f;
    const auto top = plotArea.getY(), bottom = plotArea.getBottom();
    g.setFont (scaleFont());

    for (int note = 12; note <= 135; ++note)
    {
        // Equal temperament from 440 Hz at note 69; notes outside the plot's frequency range are
        // skipped.
        const auto f = 440.0f * std::pow (2.0f, (float) (note - 69) / 12.0f);
        if (f < minFrequency || f > maxFrequency)
            continue;
        const auto x = frequencyToX (f);
        const bool black = isBlackKey (note);

        if (note % 12 == 0)
        {
            g.setColour (screen.textSecondary.withAlpha (0.28f));
            g.drawVerticalLine ((int) x, top, bottom);
            g.setColour (screen.textSecondary);
            // The octave number is note / 12 - 1, so note 60 is labelled C4.
            g.drawText ("C" + juce::String (note / 12 - 1), juce::Rectangle<float> (x + 2.0f, top + 9.0f, 26.0f, 13.0f),
                        juce::Justification::centredLeft, false);
        }
        else if (fine)
        {
            g.setColour (screen.textSecondary.withAlpha (black ? 0.07f : 0.12f));
            g.drawVerticalLine ((int) x, top + 9.0f, bottom);
        }

        if (fine)
        {
            g.setColour (black ? screen.backgroundDeep.withAlpha (0.8f) : screen.textSecondary.withAlpha (0.22f));
            // A 9 px key strip along the top, one semitone wide less a 1 px gap, with dark black
            // keys and light white keys.
            g.fillRect (juce::Rectangle<float> (x - semitone / 2.0f + 0.5f, top, std::max (semitone - 1.0f, 1.0f), 9.0f));
        }
    }
}

void EqDisplay::paintEmptyHint (juce::Graphics& g)
{
    const auto cx = plotArea.getCentreX();
    const auto y0 = decibelsToY (0.0f);
    // The hint sits 42% of the way from the plot top down to the 0 dB line.
    const auto u = plotArea.getY() + 0.42f * (y0 - plotArea.getY());

    const juce::String hint ("double-click to add a band");
    const auto font = kalvo::handwritingFont (32.0f, false);
    const auto w = font.getStringWidthFloat (hint);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, hint, cx - w / 2.0f, u);
    juce::Path hintPath;
    glyphs.createPath (hintPath);
    // The text is turned into a path so the whole line can be rotated about the point (cx, u).
    hintPath.applyTransform (juce::AffineTransform::rotation (-0.05235988f, cx, u));
    g.setColour (kalvo::pearlInk);
    g.fillPath (hintPath);

    g.setFont (kalvo::textFont (14.0f, 2));
    g.setColour (kalvo::screenTheme().textSecondary);
    g.drawText ("or drag a peak in the analyzer to grab it", juce::Rectangle<float> (cx - w / 2.0f, u + 12.0f, w, 20.0f),
                juce::Justification::centredLeft, false);

    // The arrow starts under the text, 36% of its width right of centre, and curves down to a head
    // 12 px above the 0 dB line.
    const auto x = cx + 0.36f * w;
    juce::Path arrow;
    arrow.startNewSubPath (x, u + 30.0f);
    arrow.cubicTo (x + 24.0f, u + 50.0f, x + 18.0f, y0 - 52.0f, x + 12.0f, y0 - 12.0f);
    arrow.startNewSubPath (x + 3.0f, y0 - 24.0f);
    arrow.lineTo (x + 12.0f, y0 - 12.0f);
    arrow.lineTo (x + 22.0f, y0 - 23.0f);
    g.setColour (kalvo::pearlInk.withAlpha (0.8f));
    g.strokePath (arrow, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
}

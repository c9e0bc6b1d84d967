/*
 * Turns each band's parameters into dB curves sampled every two pixels across the plot, and paints
 * them over the grid. rebuildCurves designs every switched-on band at the host rate, and for
 * shelves, cuts and tilt near Nyquist also at a higher rate. It fills one live curve per band, a
 * resting curve for dynamic bands, and the sum of the unbypassed live curves. paintOverChildren
 * draws those vectors through makeCurvePath and curvePoint, which share the two-pixel spacing. It
 * caches the result in an image keyed on curveVersion, selection, size, scale and highlights, so
 * rebuildCurves must run before painting for that key to change.
 */
#include "equalizer/editor/CurveEvaluator.h"
#include "equalizer/editor/DisplayScale.h"
#include "equalizer/editor/EqDisplay.h"
#include "equalizer/engine/FilterSettings.h"
#include "framework/interface/Drawing.h"
#include "framework/interface/Palette.h"

#include <cmath>

namespace quirn
{
namespace
{
// Leaves the native design unclamped; only the high-rate design is capped like the audio path.
constexpr double unclampedFrequency = 1.0e9;

// Types whose curve is evaluated from both a native and a high-rate design when the plot reaches
// close to Nyquist; every other type uses the native design alone.
bool blendsNearNyquist (int type)
{
    return type == FilterType::lowShelf || type == FilterType::highShelf || type == FilterType::lowCut
           || type == FilterType::highCut || type == FilterType::tiltShelf;
}

// Returns the outline of the dashes as a filled shape, so callers draw it with fillPath rather
// than strokePath.
juce::Path dashed (const juce::Path& path, float thickness, float dash, float gap)
{
    const float pattern[] { dash, gap };
    juce::Path result;
    juce::PathStrokeType (thickness).createDashedStroke (result, path, pattern, 2);
    return result;
}
}

void EqDisplay::rebuildCurves()
{
    const auto plotW = plotArea.getWidth();
    // One sample per two pixels plus the right edge, never fewer than two: a 600 px plot gives 301
    // points, the last at position 2 * 300 / 600 = 1, which is maxFrequency.
    const auto n = (size_t) std::max (2, (int) (plotW / 2.0f) + 1);
    std::vector<double> frequencies (n);
    for (size_t i = 0; i < n; ++i)
    {
        // Positions run 0..1 across the width on a log scale; a zero-width plot puts every point
        // at minFrequency instead of dividing by zero.
        const auto position = plotW > 0.0f ? 2.0f * (float) i / plotW : 0.0f;
        frequencies[i] = (double) (minFrequency * std::pow (maxFrequency / minFrequency, position));
    }

    const auto fs = sampleRate();
    // The new version is part of the paint signature, so the cached curve image is replaced after
    // every rebuild.
    curveVersion = nextCurveVersion (curveVersion);
    totalCurve.assign (n, 0.0f);
    const auto highFs = std::max (192000.0, fs);
    const auto capFrequency = 0.499 * fs;
    // At 44100 Hz the blend starts once maxFrequency passes 18522 Hz, and the high-rate design is
    // capped at 0.499 * 44100 = 22005.9 Hz.
    const bool nearNyquist = (double) maxFrequency > 0.42 * fs;

    const auto evaluate = [&] (int band, bool includeDynamicGain, bool blend, std::vector<float>& curve)
    {
        const auto native = processor.designBandFromParameters (band, fs, includeDynamicGain, unclampedFrequency);
        // Without blending, the high design is the native one, so the evaluator is given one
        // design twice.
        const auto high = blend ? processor.designBandFromParameters (band, highFs, includeDynamicGain, capFrequency)
                                : native;
        const CurveEvaluator evaluator (native, high, fs, highFs, blend);
        curve.resize (n);
        for (size_t i = 0; i < n; ++i)
            curve[i] = (float) evaluator.magnitudeDb (frequencies[i]);
    };

    for (int b = 0; b < numBands; ++b)
    {
        auto& rest = restCurves[(size_t) b];
        auto& live = bandCurves[(size_t) b];
        // rest is cleared on every pass so a band that stops being dynamic loses its resting
        // curve; an off band also loses its live curve, which is what paintCurves checks to skip
        // it.
        rest.clear();
        const auto v = readBand (b);
        if (! v.on)
        {
            live.clear();
            continue;
        }

        const bool blend = nearNyquist && blendsNearNyquist (v.type);
        if (v.isDynamic())
            evaluate (b, false, blend, rest);
        evaluate (b, ! v.bypassed, blend, live);

        // Bypassed bands are still drawn, but they do not add to the total.
        if (! v.bypassed)
            for (size_t i = 0; i < n; ++i)
                totalCurve[i] += live[i];
    }
}

juce::Point<float> EqDisplay::curvePoint (const std::vector<float>& curve, size_t index) const
{
    // x advances two pixels per index to match the sampling in rebuildCurves; y is held within 2
    // px of the plot so off-scale gains do not draw far outside it.
    return { plotArea.getX() + 2.0f * (float) index,
             juce::jlimit (plotArea.getY() - 2.0f, plotArea.getBottom() + 2.0f, decibelsToY (curve[index])) };
}

juce::Path EqDisplay::makeCurvePath (const std::vector<float>& curve, bool closed) const
{
    juce::Path path;
    if (curve.empty())
        return path;

    // Closed paths run from the 0 dB line at the left edge, along the curve and back down to 0 dB
    // under the last point, so the fill covers the area between curve and 0 dB.
    const auto zeroY = decibelsToY (0.0f);
    if (closed)
    {
        path.startNewSubPath (plotArea.getX(), zeroY);
        path.lineTo (curvePoint (curve, 0));
    }
    else
    {
        path.startNewSubPath (curvePoint (curve, 0));
    }
    for (size_t i = 1; i < curve.size(); ++i)
        path.lineTo (curvePoint (curve, i));
    if (closed)
    {
        path.lineTo (plotArea.getX() + 2.0f * (float) (curve.size() - 1), zeroY);
        path.closeSubPath();
    }
    return path;
}

void EqDisplay::paintOverChildren (juce::Graphics& g)
{
    if (totalCurve.empty())
        return;

    const auto scale = stableDisplayScale (g, *this, 0.25f, 8.0f);
    std::vector<float> signature { (float) curveVersion, (float) selectedBand, (float) getWidth(),
                                   (float) getHeight(), scale };
    for (const auto& h : highlights)
        signature.push_back (h.value);

    // A changed signature is painted directly and only remembered; the image is built on the next
    // paint with the same signature, so curves that change every frame never pay for an offscreen
    // render.
    if (signature == curveSignature)
    {
        if (! curveImage.isValid())
        {
            curveImage = juce::Image (juce::Image::ARGB, std::max (1, juce::roundToInt ((float) getWidth() * scale)),
                                      std::max (1, juce::roundToInt ((float) getHeight() * scale)), true);
            juce::Graphics imageGraphics (curveImage);
            imageGraphics.addTransform (juce::AffineTransform::scale (scale));
            paintCurves (imageGraphics);
        }
        kalvo::drawPixelAligned (g, *this, curveImage, {}, scale);
    }
    else
    {
        curveSignature = std::move (signature);
        curveImage = {};
        paintCurves (g);
    }

    // Nodes are painted after the curves and outside the cached image, on every paint.
    paintNodes (g);
}

void EqDisplay::paintCurves (juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState saved (g);
    // Clips every band fill and the total curve to the plot.
    g.reduceClipRegion (plotArea.toNearestInt());

    for (int b = 0; b < numBands; ++b)
    {
        const auto& live = bandCurves[(size_t) b];
        if (live.empty())
            continue;

        const auto v = readBand (b);
        // Emphasis is the hover highlight, raised to full for the selected band.
        const auto e = std::max (highlights[(size_t) b].value, b == selectedBand ? 1.0f : 0.0f);
        const auto open = makeCurvePath (live, false);

        if (v.bypassed)
        {
            g.setColour (kalvo::pearlInk.withAlpha (0.38f + 0.2f * e));
            g.fillPath (dashed (open, 1.3f, 6.0f, 4.0f));
            continue;
        }

        const auto& rest = restCurves[(size_t) b];
        // The dynamic region is drawn only when a resting curve of the same size exists and the
        // current dynamic gain is at least 0.05 dB; the area follows the live curve left to right
        // and the resting curve back.
        if (rest.size() == live.size()
            && std::abs (processor.dynamicGainDb[(size_t) b].load (std::memory_order_relaxed)) >= 0.05f)
        {
            auto area = open;
            for (auto i = rest.size(); i-- > 0;)
                area.lineTo (curvePoint (rest, i));
            area.closeSubPath();
            g.setColour (kalvo::boneGrey.withAlpha (0.07f + 0.05f * e));
            g.fillPath (area);
            g.setColour (kalvo::boneGrey.withAlpha (0.45f + 0.3f * e));
            g.fillPath (dashed (makeCurvePath (rest, false), 1.0f, 4.0f, 3.0f));
        }

        const auto closed = makeCurvePath (live, true);
        if (b == selectedBand)
        {
            // The gradient is centred on the band's node, capped like the node at 0.499 of the
            // sample rate, and spans 340 px.
            const auto nodeX = frequencyToX (std::min (v.frequency, (float) (0.499 * sampleRate())));
            g.setGradientFill (kalvo::makeSilverGradient ({ nodeX - 170.0f, plotArea.getY(), 340.0f, plotArea.getHeight() },
                                                          0.22f));
            g.fillPath (closed);
            g.setColour (kalvo::pearlInk.withAlpha (0.45f));
        }
        else
        {
            g.setColour (kalvo::pearlInk.withAlpha (0.035f + 0.05f * e));
            g.fillPath (closed);
            g.setColour (kalvo::pearlInk.withAlpha (0.25f + 0.25f * e));
        }
        g.strokePath (open, juce::PathStrokeType (1.0f));
    }

    const auto total = makeCurvePath (totalCurve, false);
    const auto stroke = [&] (juce::Colour colour, float thickness)
    {
        g.setColour (colour);
        g.strokePath (total, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };
    // Two wide faint strokes under a 2 px bright one give the total curve a glow.
    stroke (kalvo::lilacGrey.withAlpha (0.04f), 4.4f);
    stroke (kalvo::lilacGrey.withAlpha (0.08f), 3.2f);
    stroke (kalvo::pearlWhite, 2.0f);
}
}

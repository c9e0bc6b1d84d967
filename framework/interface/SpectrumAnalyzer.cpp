/*
 * Turns the pre- and post-effect analyzer feeds into curves on a log-frequency, dB scale, stepped
 * once per vertical blank. Each frame pulls new analysis into both feeds and moves the peak-hold
 * fade toward the hover state. At a fixed interval it searches for the peak near the mouse. It
 * repaints only when something visible moved, skipping the areas the owner reports as covered. The
 * peak search reuses the previous peak's point index as a hint and holds small changes so the
 * readout settles.
 */
#include "framework/interface/SpectrumAnalyzer.h"

#include "framework/interface/SpectrumGrid.h"
#include "framework/interface/SpectrumPeakFinder.h"
#include "framework/interface/SpectrumSettings.h"
#include "framework/interface/SpectrumSettingsMenu.h"
#include "framework/interface/Theme.h"

#include <cmath>

namespace kalvo
{
namespace
{
constexpr float peakSearchInterval = 0.12f;
constexpr float peakSearchOctaves = 0.4f;
// The readout keeps its frequency within 1/24 octave and its level within 1 dB, so it does not jitter.
constexpr float readoutFrequencyHoldOctaves = 1.0f / 24.0f;
constexpr float readoutLevelHoldDb = 1.0f;

// Two invalid readouts count as unchanged; levels are compared after rounding to whole dB, so
// sub-dB wobble causes no repaint.
bool readoutChanged (const SpectrumAnalyzer::PeakReadout& before, const SpectrumAnalyzer::PeakReadout& after)
{
    if (before.valid != after.valid)
        return true;
    return after.valid
           && (std::abs (after.frequency - before.frequency) > 0.001f || after.x != before.x || after.y != before.y
               || std::round (after.levelDb) != std::round (before.levelDb));
}
}

SpectrumAnalyzer::SpectrumAnalyzer (AnalyzerFifo* pre, AnalyzerFifo* post)
    : preFeed (pre),
      postFeed (post),
      vblank (this, [this] { onVBlank (juce::Time::getMillisecondCounterHiRes() * 0.001); })
{
    setInterceptsMouseClicks (false, false);
}

SpectrumAnalyzer::~SpectrumAnalyzer() = default;

void SpectrumAnalyzer::resized()
{
    // One analysis point per 2 px, rounded up: a 301 px width gives 151 points.
    pointCount = std::max (1, (int) std::ceil ((float) getWidth() / 2.0f));
}

juce::PopupMenu SpectrumAnalyzer::createSettingsMenu() const
{
    return createSpectrumSettingsMenu (preFeed.hasSource(), postFeed.hasSource());
}

bool SpectrumAnalyzer::isPreShown() const
{
    return isPreFeedShown (spectrumSettings().analyzerMode.load(), preFeed.hasSource(), postFeed.hasSource());
}

bool SpectrumAnalyzer::isPostShown() const
{
    return isPostFeedShown (spectrumSettings().analyzerMode.load(), preFeed.hasSource(), postFeed.hasSource());
}

const AnalyzerFeed* SpectrumAnalyzer::shownFeed() const
{
    if (isPostShown())
        return &postFeed;
    return isPreShown() ? &preFeed : nullptr;
}

SpectrumScale SpectrumAnalyzer::plotScale() const
{
    const auto range = spectrumSettings().analyzerRange.load();
    // A positive range sets the bottom to topDb minus the range, so range 60 with topDb 6 gives
    // -54 dB; otherwise bottomDb is used.
    return { getLocalBounds().toFloat(), minFrequency, maxFrequency, range > 0.0f ? topDb - range : bottomDb, topDb };
}

void SpectrumAnalyzer::onVBlank (double nowSeconds)
{
    const auto dt = frameClock.advance (nowSeconds);
    if (isShowing())
        advanceFrame (dt);
}

void SpectrumAnalyzer::advanceFrame (float dt)
{
    const auto& settings = spectrumSettings();
    auto changed = false;
    // Freezing only stops new analysis; the fade, the peak search and the repaint checks below
    // still run.
    if (! settings.analyzerFreeze.load() && getWidth() >= 1)
    {
        preFeed.setActive (isPreShown());
        postFeed.setActive (isPostShown());
        const auto preset = makeSpeedPreset (settings.analyzerSpeed.load(), settings.analyzerSlope.load());
        // The points cover 2 px each, so the last one reaches past the right edge on odd widths.
        const auto analysisTop = minFrequency
                                 * std::pow (maxFrequency / minFrequency, 2.0f * (float) pointCount / (float) getWidth());
        // With 151 points on 301 px the exponent is 302/301, so the top lies slightly above
        // maxFrequency; on even widths it is exactly maxFrequency.
        changed = preFeed.pull (minFrequency, analysisTop, pointCount, dt, preset);
        // changed sits to the right of || so the post feed is pulled even when the pre feed
        // already changed.
        changed = postFeed.pull (minFrequency, analysisTop, pointCount, dt, preset) || changed;
    }

    peakFade.target = hoverX.has_value() || plotHovered ? 1.0f : 0.0f;
    const auto fadeMoved = smoothTowards (peakFade, dt);

    peakTimer += dt;
    if (peakTimer >= peakSearchInterval)
    {
        peakTimer = 0.0f;
        updateHoveredPeak();
    }

    const auto shownSettings = std::make_pair (settings.analyzerMode.load(), settings.analyzerRange.load());
    // std::exchange stores this frame's settings and returns the previous ones; the initial -1
    // mode makes the first frame count as a change unless the mode really is -1.
    const auto settingsChanged = std::exchange (drawnSettings, shownSettings) != shownSettings;

    // changedLastFrame adds one repaint in the frame after the curves stop changing.
    if (changed || fadeMoved || changedLastFrame || settingsChanged)
        repaintUncovered();
    changedLastFrame = changed;
}

void SpectrumAnalyzer::setHoverX (std::optional<float> x)
{
    // Leaving clears the search hint and invalidates the readout, repainting only if a readout was
    // shown.
    if (! x.has_value())
    {
        hoverX.reset();
        peakIndex = -1;
        if (hoveredPeak.valid)
        {
            hoveredPeak.valid = false;
            repaintUncovered();
        }
        return;
    }
    const auto wasHovering = hoverX.has_value();
    hoverX = x;
    // Only entering the plot searches at once and restarts the timer; later moves wait for the
    // next timed search.
    if (wasHovering)
        return;
    updateHoveredPeak();
    peakTimer = 0.0f;
}

SpectrumAnalyzer::PeakReadout SpectrumAnalyzer::searchPeak()
{
    const auto* feed = shownFeed();
    if (feed == nullptr || feed->getEngine().getPresence() <= 0.0f)
        return {};
    const auto& engine = feed->getEngine();
    const auto scale = plotScale();
    // peakIndex, the point index of the last peak found, is passed as a hint for the search within
    // 0.4 octave of the hover x.
    const auto index = findPeakNear (engine.getPeakCurve(), *hoverX, scale, peakSearchOctaves, peakIndex);
    if (! index.has_value())
        return {};
    const auto peak = engine.findSpectralPeak (scale.pointFrequency (*index), feed->getSampleRate());
    if (peak.frequency <= 0.0f)
        return {};

    PeakReadout readout { peak.frequency, peak.levelDb, 0.0f, 0.0f, true };
    // A new peak within 1/24 octave keeps the old frequency, for example 1020 Hz after 1000 Hz
    // (log2 of 1.02 is about 0.029). Only then is a level within 1 dB also kept.
    if (hoveredPeak.valid
        && std::abs (std::log2 (readout.frequency / hoveredPeak.frequency)) <= readoutFrequencyHoldOctaves)
    {
        readout.frequency = hoveredPeak.frequency;
        if (std::abs (readout.levelDb - hoveredPeak.levelDb) <= readoutLevelHoldDb)
            readout.levelDb = hoveredPeak.levelDb;
    }
    const auto& area = scale.area;
    readout.x = juce::jlimit (area.getX(), area.getRight(), scale.xForFrequency (readout.frequency));
    // y comes from the peak curve at the found point, while x follows the possibly held frequency;
    // both are clamped into the plot.
    readout.y = juce::jlimit (area.getY(), area.getBottom(), scale.yForPoint (engine.getPeakCurve()[(size_t) *index]));
    return readout;
}

void SpectrumAnalyzer::updateHoveredPeak()
{
    if (! hoverX.has_value())
        return;
    const auto readout = searchPeak();
    // Dividing x by 2 turns the pixel position back into a point index, since each point covers 2
    // px.
    peakIndex = readout.valid ? (int) (readout.x / 2.0f) : -1;
    const auto changed = readoutChanged (hoveredPeak, readout);
    hoveredPeak = readout;
    if (changed)
        repaintUncovered();
}

void SpectrumAnalyzer::repaintUncovered()
{
    if (coveredAreas.isEmpty())
    {
        repaint();
        return;
    }
    juce::RectangleList<int> uncovered (getLocalBounds());
    uncovered.subtract (coveredAreas);
    for (const auto& area : uncovered)
        repaint (area);
}

void SpectrumAnalyzer::drawFeed (juce::Graphics& g, const AnalyzerFeed& feed, const SpectrumScale& scale, bool faint) const
{
    const auto& engine = feed.getEngine();
    const auto presence = engine.getPresence();
    const auto& palette = screenTheme();
    const auto& area = scale.area;
    const auto fill = makeSpectrumPath (engine.getCurve(), scale, true);
    const auto line = makeSpectrumPath (engine.getCurve(), scale, false);
    // The pre feed is drawn faint when the post feed is also shown; every alpha scales with
    // presence so curves fade in and out.
    if (faint)
    {
        g.setColour (palette.textBright.withAlpha (opacity * presence * 0.045f));
        g.fillPath (fill);
        g.setColour (palette.textBright.withAlpha (opacity * presence * 0.16f));
        g.strokePath (line, juce::PathStrokeType (1.0f));
        return;
    }
    g.setGradientFill (juce::ColourGradient (palette.accent[0].withAlpha (opacity * 0.3f * presence), area.getX(),
                                             area.getY() + 0.25f * area.getHeight(),
                                             palette.accent[1].withAlpha (0.02f * presence), area.getX(),
                                             area.getBottom(), false));
    g.fillPath (fill);
    g.setGradientFill (palette.accentGradient (area.getTopLeft(), area.getTopRight(), opacity * 0.9f * presence));
    g.strokePath (line, juce::PathStrokeType (1.4f));
}

void SpectrumAnalyzer::paint (juce::Graphics& g)
{
    const auto scale = plotScale();
    if (showGrid)
        drawSpectrumGrid (g, scale, screenTheme());

    const auto preShown = isPreShown(), postShown = isPostShown();
    if (preShown && preFeed.getEngine().getPresence() > 0.0f)
        drawFeed (g, preFeed, scale, postShown);
    if (postShown && postFeed.getEngine().getPresence() > 0.0f)
        drawFeed (g, postFeed, scale, false);

    const auto* feed = shownFeed();
    // The peak-hold curve is skipped once its fade is 0.001 or below.
    if (peakFade.current > 0.001f && feed != nullptr && feed->getEngine().getPresence() > 0.0f)
    {
        g.setColour (screenTheme().textPrimary.withAlpha (peakFade.current * 0.55f * feed->getEngine().getPresence()));
        g.strokePath (makeSpectrumPath (feed->getEngine().getPeakCurve(), scale, false), juce::PathStrokeType (1.0f));
    }
}
}

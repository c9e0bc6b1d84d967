/*
 * Reads the band parameters, maps frequency and dB to plot coordinates, and runs the display's
 * per-frame loop. On each vertical blank, onVBlank compares a flat snapshot of all band values
 * with the last one. If they differ, it widens the dB range when gains outgrow it and rebuilds the
 * curves. It then eases highlights and polls the dynamic-gain and analyzer-peak readouts at their
 * own intervals. Every repaint leaves out the areas other components cover. The range is loaded
 * from and saved to the processor's state.
 */
#include "equalizer/editor/EqDisplay.h"

#include "equalizer/editor/DisplayRange.h"
#include "equalizer/engine/FilterSettings.h"
#include "framework/interface/HelpText.h"

#include <cmath>

namespace quirn
{
namespace
{
// Used only to reserve the snapshot vector; it matches the ten values pushed per band.
constexpr int valuesPerBand = 10;
// Gains above 85 % of the range widen it; at range 12 that threshold is 10.2 dB.
constexpr float autoRangeHeadroom = 0.85f;
constexpr float dynamicPollInterval = 0.125f;
constexpr float peakPollInterval = 0.12f;
// Height of the frequency labels under the curves; curveHeight leaves it out.
constexpr float frequencyLabelStrip = 22.0f;
constexpr float nodeEdgeMargin = 9.0f;

// std::round rounds halves away from zero.
float roundHalfAway (float value) { return std::round (value); }

// Only these four exact values are accepted from the stored state; anything else keeps the default
// of 12.
bool isRange (double value) { return value == 6.0 || value == 12.0 || value == 24.0 || value == 30.0; }
}

bool EqDisplay::BandValues::hasGain() const noexcept
{
    return type == FilterType::bell || type == FilterType::lowShelf || type == FilterType::highShelf
           || type == FilterType::tiltShelf;
}

// Tilt shelves never count, and a dynamic amount under 0.05 in magnitude counts as none.
bool EqDisplay::BandValues::hasDynamicRange() const noexcept
{
    return (type == FilterType::bell || type == FilterType::lowShelf || type == FilterType::highShelf)
           && std::abs (dyn) >= 0.05f;
}

bool EqDisplay::BandValues::isDynamic() const noexcept { return hasDynamicRange() && ! bypassed; }

EqDisplay::EqDisplay (QuirnProcessor& owner)
    : processor (owner),
      analyzer (&owner.inputFifo, &owner.outputFifo),
      vblank (this, [this] { onVBlank (juce::Time::getMillisecondCounterHiRes() * 0.001); })
{
    // The analyzer keeps its own fixed -90..6 dB scale, independent of the curve range.
    analyzer.showGrid = false;
    analyzer.opacity = 0.45f;
    analyzer.minFrequency = minFrequency;
    analyzer.maxFrequency = maxFrequency;
    analyzer.bottomDb = -90.0f;
    analyzer.topDb = 6.0f;
    analyzer.repaint();
    addAndMakeVisible (analyzer);

    kalvo::setHelp (*this, idleHelpText);

    // A missing or invalid stored range leaves displayRange at 12.
    const auto stored = (double) processor.getStateProperty (displayRangeProperty, 12.0);
    if (isRange (stored))
        displayRange = (float) stored;
    topDb = displayRange;
    bottomDb = -displayRange;

    // Copy and paste keys need focus, but a click alone does not take it.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
    setOpaque (true);
}

EqDisplay::~EqDisplay()
{
    // Stopping also clears the processor's solo band.
    if (listenBand >= 0)
        stopListening();
    // A drag cut short must not leave its gestures open on the host.
    endDrag();
}

EqDisplay::BandValues EqDisplay::readBand (int band) const
{
    // Nothing checks band, so callers must pass 0..numBands-1.
    const auto& p = processor.bandParameters[(size_t) band];
    BandValues v;
    v.on = p.on->get();
    v.bypassed = p.byp->get();
    v.type = p.type->getIndex();
    v.slope = p.slope->getIndex();
    v.bellSlope = p.bslope->getIndex();
    v.stereo = p.stereo->getIndex();
    v.frequency = p.freq->get();
    v.gain = p.gain->get();
    v.q = p.q->get();
    v.dyn = p.dyn->get();
    return v;
}

// The parameter is a percentage: 100 gives a factor of 1.
float EqDisplay::gainScale() const { return processor.gainScaleParameter->get() / 100.0f; }

double EqDisplay::sampleRate() const
{
    const auto rate = processor.getSampleRate();
    // Before the processor has a rate, curves are computed at 48 kHz.
    return rate > 0.0 ? rate : 48000.0;
}

float EqDisplay::shownGainDb (const BandValues& band) const
{
    if (! band.hasGain())
        return 0.0f;
    const auto scaled = band.gain * gainScale();
    // Tilt nodes sit at half the scaled gain: a gain of 12 at 100 % places the node at 6 dB.
    return band.type == FilterType::tiltShelf ? 0.5f * scaled : scaled;
}

float EqDisplay::frequencyToX (float frequency) const
{
    // The scale is logarithmic over 20 Hz..30 kHz: 1 kHz lands at ln(50)/ln(1500), about 53.5 % of
    // the width.
    return plotArea.getX() + plotArea.getWidth() * std::log (frequency / minFrequency) / std::log (maxFrequency / minFrequency);
}

float EqDisplay::xToFrequency (float x) const
{
    return minFrequency * std::pow (maxFrequency / minFrequency, (x - plotArea.getX()) / plotArea.getWidth());
}

// This height is never negative, even in a plot shorter than the label strip.
float EqDisplay::curveHeight() const { return std::max (plotArea.getHeight() - frequencyLabelStrip, 0.0f); }

float EqDisplay::decibelsToY (float decibels) const
{
    // topDb maps to the plot top and bottomDb to curveHeight below it; at range 12, 0 dB lies
    // halfway down.
    return plotArea.getY() + curveHeight() * (topDb - decibels) / (topDb - bottomDb);
}

juce::Point<float> EqDisplay::getNodePosition (int band) const
{
    const auto v = readBand (band);
    // Frequencies above Nyquist are drawn at 0.499 fs, so at 44.1 kHz the node stops near 22 kHz.
    const auto x = frequencyToX (std::min (v.frequency, (float) (0.499 * sampleRate())));
    // The max keeps the upper bound at or above the lower one in plots under 18 px tall.
    const auto y = juce::jlimit (plotArea.getY() + nodeEdgeMargin,
                                 std::max (plotArea.getY() + nodeEdgeMargin, plotArea.getBottom() - nodeEdgeMargin),
                                 decibelsToY (shownGainDb (v)));
    return { x, y };
}

bool EqDisplay::anyBandOn() const
{
    for (int b = 0; b < numBands; ++b)
        if (processor.bandParameters[(size_t) b].on->get())
            return true;
    return false;
}

void EqDisplay::resized()
{
    const auto bounds = getLocalBounds().toFloat();
    // The plot is inset 1 px on each side and never negative in size.
    plotArea = { bounds.getX() + 1.0f, bounds.getY() + 1.0f, std::max (bounds.getWidth() - 2.0f, 0.0f),
                 std::max (bounds.getHeight() - 2.0f, 0.0f) };
    analyzer.setBounds (plotArea.toNearestInt());
    topDb = displayRange;
    bottomDb = -displayRange;
    // Clearing the snapshot makes the next frame rebuild curves for the new size.
    parameterSnapshot.clear();
}

bool EqDisplay::updateParameterSnapshot()
{
    std::vector<float> next;
    next.reserve (numBands * valuesPerBand + 3);
    for (int b = 0; b < numBands; ++b)
    {
        const auto v = readBand (b);
        // Dynamic gain is stored in tenths of a dB, so smaller fluctuations do not trigger a
        // rebuild.
        const auto dynamicGain = processor.dynamicGainDb[(size_t) b].load (std::memory_order_relaxed);
        next.insert (next.end(), { v.on ? 1.0f : 0.0f, (float) v.type, v.frequency, v.gain, v.q,
                                   (float) (v.bellSlope * 100 + v.slope), (float) v.stereo, v.dyn,
                                   roundHalfAway (dynamicGain * 10.0f), v.bypassed ? 1.0f : 0.0f });
    }
    // Changes to the gain scale, sample rate or plot width also trigger a rebuild.
    next.insert (next.end(), { gainScale(), (float) sampleRate(), plotArea.getWidth() });

    // Compared element by element so that a NaN always counts as a change.
    bool same = next.size() == parameterSnapshot.size();
    for (size_t i = 0; same && i < next.size(); ++i)
        same = next[i] == parameterSnapshot[i];
    if (same)
        return false;

    parameterSnapshot = std::move (next);
    return true;
}

void EqDisplay::applyAutoRange()
{
    float largest = 0.0f;
    for (int b = 0; b < numBands; ++b)
    {
        const auto v = readBand (b);
        if (v.on && v.hasGain())
            largest = std::max (largest, std::abs (shownGainDb (v)));
    }
    // Auto-range only ever widens the range; it never narrows it.
    if (! (largest > autoRangeHeadroom * displayRange))
        return;

    // Picks the smallest wider range with headroom, else 30. For example, at range 12 a 15 dB gain
    // skips 12 and picks 24, since 0.85 × 24 = 20.4.
    for (const auto range : { 6.0f, 12.0f, 24.0f, 30.0f })
        if (range > displayRange && (largest <= autoRangeHeadroom * range || range == 30.0f))
        {
            setDisplayRange (range);
            return;
        }
}

bool EqDisplay::stepHighlights (float dt)
{
    bool changed = false;
    for (int b = 0; b < numBands; ++b)
    {
        auto& h = highlights[(size_t) b];
        h.target = (b == hoverBand || b == dragBand || b == labelBand) ? 1.0f : 0.0f;
        if (h.value == h.target)
            continue;
        // Each highlight is a one-pole ease: at 60 fps with 70 ms, a is about 0.79, so each frame
        // covers about 21 % of the gap.
        const auto a = std::exp (-dt * 1000.0f / h.timeConstantMs);
        h.value += (1.0f - a) * (h.target - h.value);
        // Snapping to the target ends the easing, so the highlight stops asking for repaints.
        if (std::abs (h.target - h.value) < 1.0e-4f)
            h.value = h.target;
        changed = true;
    }
    return changed;
}

bool EqDisplay::pollDynamicReadouts (float dt)
{
    dynamicPollElapsed += dt;
    if (dynamicPollElapsed < dynamicPollInterval)
        return false;
    // Resetting to zero drops any overshoot past the interval.
    dynamicPollElapsed = 0.0f;

    bool changed = false;
    for (int b = 0; b < numBands; ++b)
    {
        const auto v = readBand (b);
        const auto source = v.on && v.isDynamic() ? processor.dynamicGainDb[(size_t) b].load (std::memory_order_relaxed)
                                                  : 0.0f;
        auto& shown = shownDynamicGain[(size_t) b];
        const auto before = shown;
        // Hysteresis: readings under 0.05 dB show as 0, and moves under 0.15 dB keep the old
        // value. Shown 1.2 stays at 1.2 for a source of 1.3, and becomes 1.4 for 1.37.
        if (std::abs (source) < 0.05f)
            shown = 0.0f;
        else if (std::abs (source - shown) >= 0.15f)
            shown = roundHalfAway (source * 10.0f) / 10.0f;
        // A change triggers a repaint only when the labelled or dragged band shows this readout.
        changed |= shown != before && (b == labelBand || b == dragBand);
    }
    return changed;
}

bool EqDisplay::pollPeakReadout (float dt)
{
    peakPollElapsed += dt;
    if (peakPollElapsed < peakPollInterval)
        return false;
    peakPollElapsed = 0.0f;

    const auto& peak = analyzer.getHoveredPeak();
    PeakReadoutCopy next { peak.frequency, peak.levelDb, peak.x, peak.y, peak.valid };
    if (next.valid)
    {
        // The peak's position is converted from analyzer to display coordinates.
        next.x += (float) analyzer.getX();
        next.y += (float) analyzer.getY();
    }

    const auto& old = peakReadoutCopy;
    // Levels are compared in whole dB, so sub-dB jitter does not trigger a repaint.
    const bool changed = next.valid != old.valid
                         || (next.valid
                             && (std::abs (next.frequency - old.frequency) > 0.001f || next.x != old.x
                                 || next.y != old.y || std::round (next.levelDb) != std::round (old.levelDb)));
    peakReadoutCopy = next;
    return changed;
}

void EqDisplay::onVBlank (double timestamp)
{
    // The frame time is capped to 0..0.1 s; the first frame assumes 60 fps.
    const auto dt = lastFrameTime > 0.0 ? (float) juce::jlimit (0.0, 0.1, timestamp - lastFrameTime) : 1.0f / 60.0f;
    lastFrameTime = timestamp;

    bool needsRepaint = false;
    if (updateParameterSnapshot())
    {
        // Auto-range runs before the rebuild so the curves use the new scale. Its setDisplayRange
        // clears the snapshot, so the next frame rebuilds again.
        applyAutoRange();
        rebuildCurves();
        needsRepaint = true;
    }
    needsRepaint |= stepHighlights (dt);
    needsRepaint |= pollDynamicReadouts (dt);

    // Turning the heard band off ends listening, except while a drag is in progress.
    if (listenBand >= 0 && dragBand < 0 && ! readBand (listenBand).on)
        stopListening();

    needsRepaint |= pollPeakReadout (dt);
    if (needsRepaint)
        repaintUncovered();
}

void EqDisplay::setDisplayRange (float range)
{
    if (range == displayRange)
        return;

    displayRange = range;
    // The range is saved in the processor's state, so a new display restores it.
    processor.setStateProperty (displayRangeProperty, (double) range);
    bottomDb = -range;
    topDb = range;
    parameterSnapshot.clear();
    // The dB-to-y mapping changed, so an ongoing drag needs a new anchor.
    if (dragBand >= 0)
        reanchorDrag();
    repaintUncovered();
}

void EqDisplay::stopListening()
{
    listenBand = -1;
    processor.soloBand.store (-1);
    repaintUncovered();
}

void EqDisplay::selectBand (int band)
{
    // Selecting the band that is already selected does not call onBandSelected.
    if (band == selectedBand)
        return;
    selectedBand = band;
    repaintUncovered();
    if (onBandSelected)
        onBandSelected (band);
}

void EqDisplay::setCoveredAreas (const juce::RectangleList<int>& areas)
{
    // While a label is shown and the covered bounds move, the area outside the old covered areas
    // is repainted before they are replaced.
    if (labelBand >= 0 && areas.getBounds() != coveredAreas.getBounds())
        repaintUncovered();

    coveredAreas = areas;
    auto forAnalyzer = areas;
    // The analyzer receives the covered areas in its own coordinates.
    forAnalyzer.offsetAll (-analyzer.getX(), -analyzer.getY());
    analyzer.setCoveredAreas (std::move (forAnalyzer));
}

void EqDisplay::repaintUncovered()
{
    if (coveredAreas.isEmpty())
    {
        repaint();
        return;
    }
    if (getLocalBounds().isEmpty())
        return;

    // The bounds minus the covered areas may split into several rectangles, and each is repainted
    // separately.
    juce::RectangleList<int> visible (getLocalBounds());
    visible.subtract (coveredAreas);
    for (const auto& r : visible)
        repaint (r);
}
}

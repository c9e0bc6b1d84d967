/*
 * Runs the equalizer's bands over a grid of fixed cells of subBlockLength samples, deciding at
 * each cell start whether the bands are idle, steady or changing. Parameters are read at most once
 * per block into a cache (blockTargets). A changing cell goes through updateBands or
 * runGlidingCells: these glide frequency, gain and Q, fade the enable, compute the dynamic gain
 * offsets and ask for new biquad sections, batching plain bells and 12 dB/oct shelves.
 * processBands then filters the cell, and runBandPiece and processBand crossfade placement and
 * structure changes and silence a runaway cell. prepareEffect sets the sample rate and starting
 * values that this grid needs, and getTailLengthSeconds estimates the ring-out from the designs'
 * pole radii.
 */
#include "equalizer/engine/QuirnProcessor.h"

#include "equalizer/engine/BandDesign.h"
#include "equalizer/engine/BandDetector.h"
#include "equalizer/engine/BandDynamics.h"
#include "equalizer/engine/BellBatch.h"
#include "equalizer/engine/DynamicGainComputer.h"
#include "equalizer/engine/FilterSettings.h"
#include "equalizer/engine/RunawayGuard.h"
#include "equalizer/engine/ShelfBatch.h"
#include "equalizer/engine/StereoPlacement.h"

#include <algorithm>
#include <cmath>

namespace quirn
{

namespace
{
constexpr float pi = 3.14159265358979f;

// Runs 0 to 0 and 1 to 1 with zero slope at both ends, so an enable fade starts and ends gently; v
// = 0.25 gives 2.5 * 0.0625 = 0.15625.
float smoothstep (float v) { return (3.0f - 2.0f * v) * v * v; }

// Also maps 0 to 0 and 1 to 1; x = 0.5 gives 0.5 - 0.5 * cos(pi / 2) = 0.5. The crossfades use it
// as their weight.
float raisedCosine (float x) { return 0.5f - 0.5f * std::cos (pi * x); }

// A range within 0.001 dB of zero counts as no dynamics, so a type with dynamics but a range of 0
// runs as a static filter.
bool hasDynamics (int type, float rangeDb) { return typeHasDynamics (type) && std::abs (rangeDb) > 0.001f; }

// The dynamic range as "gainScale" scales it.
float scaledRange (float rangeDb, float gainScale) { return rangeDb * gainScale / 100.0f; }

// A NaN or infinite smoothed value is dropped in favour of the target; a finite one is kept as it
// is.
float restartedIfNotFinite (float smoothed, float target) { return std::isfinite (smoothed) ? smoothed : target; }
} // namespace

// A band counts as on only when switched on and not bypassed. Gain is scaled here, e.g. 6 dB at a
// gainScale of 50 gives 3 dB, while the dynamic range stays unscaled and is scaled later through
// scaledRange.
inline QuirnProcessor::BandTargets QuirnProcessor::readBandTargets (int band, float gainScale) const
{
    const auto& p = bandParameters[static_cast<size_t> (band)];
    BandTargets t;
    t.on = p.on->get() && ! p.byp->get();
    t.type = p.type->getIndex();
    t.slope = p.slope->getIndex();
    t.bellSlope = p.bslope->getIndex();
    t.placement = p.stereo->getIndex();
    t.frequency = p.freq->get();
    t.gainScale = gainScale;
    t.gain = p.gain->get() * t.gainScale / 100.0f;
    t.q = p.q->get();
    t.dynamicRange = p.dyn->get();
    t.thresholdDb = p.thr->get();
    t.ratioIndex = p.ratio->getIndex();
    t.mode = p.dmode->getIndex();
    t.attack = p.att->get();
    t.release = p.rel->get();
    return t;
}

// Reads every band's targets at most once per block: processEffect clears blockTargetsValid, and
// the first caller (bandSteadiness or the changing branch) fills the cache that later cells of the
// block reuse.
const QuirnProcessor::BandTargets* QuirnProcessor::blockTargets()
{
    if (! blockTargetsValid)
    {
        const float gainScale = gainScaleParameter->get();
        for (int i = 0; i < numBands; ++i)
        {
            // The reference points into the cache, so gainLanes gets the values just stored.
            const auto& t = blockTargetsRead[i] = readBandTargets (i, gainScale);
            // What a dynamic band's gain computer takes from its targets; the envelope comes with each cell.
            gainLanes.set (i, 0.0f, t.thresholdDb, t.ratioIndex, t.mode, scaledRange (t.dynamicRange, t.gainScale));
        }
        blockTargetsValid = true;
    }
    return blockTargetsRead;
}

//==============================================================================
void QuirnProcessor::prepareEffect (double newSampleRate, int maximumBlockSize)
{
    // Clearing bandsIdle makes the next bandSteadiness look at every band instead of taking the
    // idle shortcut.
    bandsIdle = false;
    currentSampleRate = newSampleRate;
    // At least one sample, so the dry scratch buffer never has zero length; it is resized only
    // when its shape differs.
    const int n = std::max (maximumBlockSize, 1);
    if (dryScratch.getNumChannels() != 2 || dryScratch.getNumSamples() != n)
        dryScratch.setSize (2, n);
    prepareOutputStages (newSampleRate);

    for (int i = 0; i < numBands; ++i)
    {
        // The smoothed values start on their targets and the enable jumps straight to 0 or 1, so
        // nothing glides or fades in after preparation.
        const auto target = readBandTargets (i, gainScaleParameter->get());
        auto& b = bands[static_cast<size_t> (i)];
        b.smoothedFrequency = target.frequency;
        b.smoothedGain = target.gain;
        b.smoothedQ = target.q;
        b.enable = target.on ? 1.0f : 0.0f;
        // Not designed forces the next update to treat the band as structural and build its
        // cascade anew.
        b.designed = false;
        b.detector.sampleRate = newSampleRate;
        resetSvf (b.detector);
        b.envelope = 0.0f;
        b.dynamicOffsetDb = 0.0f;
        // The published dynamic gain returns to 0 along with the band's offset.
        dynamicGainDb[static_cast<size_t> (i)].exchange (0.0f);
    }
    // A progress of 1 means no placement crossfade is running for that band.
    std::fill (std::begin (crossfadeProgress), std::end (crossfadeProgress), 1.0f);
    std::fill (std::begin (crossfadeBase), std::end (crossfadeBase), 1.0f);
}

void QuirnProcessor::resetEffect()
{
    // Filter and detector states are cleared, but smoothed values, enable and designs are kept, so
    // the bands resume on their current settings.
    bandsIdle = false;
    for (int i = 0; i < numBands; ++i)
    {
        auto& b = bands[static_cast<size_t> (i)];
        clearCascadeStates (b.cascade);
        resetSvf (b.detector);
        b.envelope = 0.0f;
        b.dynamicOffsetDb = 0.0f;
        dynamicGainDb[static_cast<size_t> (i)].exchange (0.0f);
    }
    resetOutputStages();
    std::fill (std::begin (crossfadeProgress), std::end (crossfadeProgress), 1.0f);
    std::fill (std::begin (crossfadeBase), std::end (crossfadeBase), 1.0f);
}

//==============================================================================
void QuirnProcessor::processEffect (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>*)
{
    // A block without samples still goes through: a restart it carries jumps the output gain.
    const int n = buffer.getNumSamples();
    // With no channel there is nothing to write to; a single channel runs as mono with right left
    // null.
    if (buffer.getNumChannels() < 1)
        return;
    float* left = buffer.getWritePointer (0);
    const bool stereoInput = buffer.getNumChannels() > 1;
    float* right = stereoInput ? buffer.getWritePointer (1) : nullptr;

    // A restart that comes with a block of no samples waits for the first samples.
    restartSubBlocks = wetRestartPending || restartSubBlocks;
    // The dry input is captured before any band alters the buffer.
    captureDryInput (buffer);
    // Forces blockTargets to reread the parameters for this block.
    blockTargetsValid = false;

    // A restart realigns the cell grid to the start of this block.
    if (restartSubBlocks)
        subBlockPosition = 0;

    // h counts the samples done; each pass reaches at most to the end of the current cell, so band
    // settings change only at cell starts.
    for (int h = 0; h < n;)
    {
        const int pos = subBlockPosition;
        // E.g. with subBlockLength 32, pos 20 and 100 samples left, m is 12, finishing the cell
        // that was begun in an earlier pass or block.
        int m = std::min (n - h, subBlockLength - pos);
        if (pos == 0)
        {
            // A restart always counts as changing, so every band is set up afresh.
            const auto steadiness = restartSubBlocks ? Steadiness::changing : bandSteadiness();
            if (steadiness == Steadiness::idle)
            {
                // No band filters and none would start: the rest of the block passes untouched.
                subBlockPosition = (pos + n - h) % subBlockLength;
                break;
            }
            bandsIdle = false;
            // While no band would change, whole grid cells run in one go.
            if (steadiness == Steadiness::steady)
            {
                // Several whole cells may run at once here; runBandPiece splits them back into
                // cells for the runaway check.
                m = std::min (n - h, maxSteadyRun);
            }
            else
            {
                const auto* targets = blockTargets();
                // runGlidingCells may handle cells itself and reports how many samples it
                // finished; with none done (and always on a restart) the full update runs for this
                // one cell.
                if (const int done = restartSubBlocks ? 0 : runGlidingCells (left + h, stereoInput ? right + h : nullptr,
                                                                              n - h, stereoInput, targets);
                    done > 0)
                {
                    h += done;
                    continue;
                }
                updateBands (targets);
            }
        }
        processBands (left + h, stereoInput ? right + h : nullptr, m, stereoInput, pos);
        // The restart is cleared only once a cell start has run with it.
        if (pos == 0)
            restartSubBlocks = false;
        subBlockPosition = (pos + m) % subBlockLength;
        h += m;
    }
    processOutputStages (buffer);
}

// A band that is off is steady once fully faded out. A band that is on is steady only when nothing
// would move in the next cell: no fade or crossfade, no dynamics, and a design that exactly
// matches both its targets and its smoothed values. The exact float comparisons can hold because
// finishGlide snaps the values onto their targets.
bool QuirnProcessor::bandIsSteady (int i, const BandTargets& t) const
{
    const auto& b = bands[static_cast<size_t> (i)];
    if (! t.on)
        return isIdle (i);
    return t.placement == b.stereoMode && crossfadeProgress[i] >= 1.0f && b.enable >= 1.0f && b.enableStart >= 1.0f
           && ! b.interpolating && b.cascadeFade >= 1.0f
           && ! hasDynamics (t.type, scaledRange (t.dynamicRange, t.gainScale)) && ! b.dynamicActive && b.designed
           && t.type == b.designedType && t.slope == b.designedSlope && t.bellSlope == b.designedBellSlope
           && t.frequency == b.smoothedFrequency && t.gain == b.smoothedGain && t.q == b.smoothedQ
           && b.designedFrequency == b.smoothedFrequency && b.designedGain == b.smoothedGain
           && b.designedQ == b.smoothedQ && b.dynamicOffsetDb == 0.0f;
}

bool QuirnProcessor::allBandsSteady (const BandTargets* targets) const
{
    // Stops at the first band that would change.
    for (int i = 0; i < numBands; ++i)
        if (! bandIsSteady (i, targets[i]))
            return false;
    return true;
}

bool QuirnProcessor::isIdle (int i) const
{
    // An idle band's placement waits until it turns on: its update would only copy it.
    const auto& b = bands[static_cast<size_t> (i)];
    // Both ends of the enable fade are at 0 and no placement crossfade runs.
    return b.enable <= 0.0f && b.enableStart <= 0.0f && crossfadeProgress[i] >= 1.0f;
}

bool QuirnProcessor::anyBandSwitchedOn() const
{
    // A band that is off needs only its "on" switch read; with every band off each branch
    // always goes the same way.
    for (const auto& p : bandParameters)
        if (p.on->get() && ! p.byp->get())
            return true;
    return false;
}

QuirnProcessor::Steadiness QuirnProcessor::bandSteadiness()
{
    // Idle bands stay idle until one is switched on, so then only the switches need reading,
    // and only after one of them moved. The count is read before the switches it vouches for.
    const auto switchChanges = bandSwitchChanges.load (std::memory_order_acquire);
    // With the switch count unchanged since the last idle verdict no parameter is read at all;
    // after a change the switches are read, and if none is on the bands stay idle.
    if (bandsIdle && (switchChanges == idleSwitchChanges || ! anyBandSwitchedOn()))
    {
        // Remembered so the next call can take the shortcut without reading the switches.
        idleSwitchChanges = switchChanges;
        return Steadiness::idle;
    }
    const auto* targets = blockTargets();
    bool idle = true;
    for (int i = 0; i < numBands; ++i)
    {
        // A band that is off but still fading out or crossfading makes the cell changing.
        if (! targets[i].on)
        {
            if (! isIdle (i))
                return Steadiness::changing;
            continue;
        }
        if (! bandIsSteady (i, targets[i]))
            return Steadiness::changing;
        // A steady band that is on means the cell has work to do, so it is steady rather than
        // idle.
        idle = false;
    }
    // bandsIdle set here lets the next call take the switch-count shortcut.
    bandsIdle = idle;
    idleSwitchChanges = switchChanges;
    return idle ? Steadiness::idle : Steadiness::steady;
}

//==============================================================================
void QuirnProcessor::updateBands (const BandTargets* targets)
{
    // Every band's smoothing, enable fade and detector upkeep; then the gain computers of the
    // dynamic bands side by side; then the designs, with the 12 dB/oct bells and shelves in
    // batches. Each band's result depends on its own settings alone, so computing it beside
    // others gives the bits of computing it alone.
    auto& s = updateScratch;
    // Per-band scratch on the stack, sized by numBands.
    bool live[numBands], structural[numBands];
    const BandTargets* updateTargets[numBands];
    int dynamicBands[numBands];
    int dynamicCount = 0;
    // The enable step and glide coefficient are worked out once for all bands of this update.
    GlideSteps steps { enableStep(), glideAlpha(), {} };
    for (int i = 0; i < numBands; ++i)
    {
        // During a fade the band works on held targets that keep its current structure and
        // placement.
        updateTargets[i] = &targetsAfterFades (i, targets[i]);
        live[i] = updateBand (i, *updateTargets[i], steps.enableStep, steps.alpha, structural[i], s.dynamics[i]);
        // Only live bands whose dynamics run join the gain computation, listed in ascending band
        // order.
        if (live[i] && bands[static_cast<size_t> (i)].dynamicActive)
            dynamicBands[dynamicCount++] = i;
    }
    if (dynamicCount > 0)
        computeGainOffsets (dynamicBands, dynamicCount);

    for (int i = 0; i < numBands; ++i)
        s.redesigned[i] = live[i] && finishBandUpdate (i, *updateTargets[i], structural[i], gainLanes.offsetDb[i], steps,
                                                       s.redesigns[i]);
    // Designs first, then the batched single-stage designs that were left waiting.
    applyRedesigns();
}

inline const QuirnProcessor::BandTargets& QuirnProcessor::targetsAfterFades (int i, const BandTargets& target)
{
    // A change that replaced the outgoing side of a running fade would step the output by
    // what that side still adds: it waits for the fade's end (at most 20 ms) instead.
    const auto& b = bands[static_cast<size_t> (i)];
    const bool structureFades = b.cascadeFade < 1.0f && b.designed && bandIsLive (b);
    const bool placementFades = crossfadeProgress[i] < 1.0f;
    // A restart cancels the fades, so nothing is held back then.
    if (restartSubBlocks || ! (structureFades || placementFades))
        return target;
    // The held copy lives in updateScratch, so the reference returned stays valid through the
    // update.
    auto& held = updateScratch.heldTargets[i];
    held = target;
    if (structureFades)
    {
        // Type and slopes stay on the design being faded to, while frequency, gain and Q still
        // follow the new targets.
        held.type = b.designedType;
        held.slope = b.designedSlope;
        held.bellSlope = b.designedBellSlope;
    }
    if (placementFades)
        held.placement = b.stereoMode;
    return held;
}

void QuirnProcessor::updateGlidingBands (const BandTargets* targets)
{
    auto& s = updateScratch;
    GlideSteps steps { enableStep(), glideAlpha(), {} };
    // The gliding bands take the exponentials of their glides side by side.
    for (int i = 0; i < numBands; ++i)
        if (targets[i].on)
            beginGlidingBand (i, targets[i], steps.alpha);
    // All bands' exponentials are computed in one call over the whole capacity.
    glideExponentials (s.exponentials, GlideExponentials::capacity);
    for (int i = 0; i < numBands; ++i)
        s.redesigned[i] = glideBand (i, targets[i], steps);
    // Unlike applyRedesigns, batched single-stage designs stay in waitingDesign here rather than
    // being installed.
    designRedesigns();
}

void QuirnProcessor::applyRedesigns()
{
    designRedesigns();
    installBatchedDesigns();
}

void QuirnProcessor::designRedesigns()
{
    auto& s = updateScratch;
    // At a sample rate that isBatchable rejects, every band is designed on its own.
    const bool batch = isUsableSampleRate (currentSampleRate);
    int bellBands[numBands], shelfBands[numBands];
    int bellCount = 0, shelfCount = 0;
    auto* shelves = s.shelves;

    for (int i = 0; i < numBands; ++i)
    {
        if (! s.redesigned[i])
            continue;
        const auto& r = s.redesigns[i];
        // Only bells with a bellSlope of 0 or less go into the bell lanes.
        if (batch && r.type == FilterType::bell && r.bellSlope <= 0)
        {
            setBellLane (s.bells, bellCount, { r.frequency, r.gain, r.q }, currentSampleRate);
            bellBands[bellCount++] = i;
            continue;
        }
        // Only shelves at 12 dB/oct are batched; other slopes take the single-band path below.
        if (batch && (r.type == FilterType::lowShelf || r.type == FilterType::highShelf) && slopeDbPerOctave (r.slope) == 12)
        {
            shelves[shelfCount] = { r.type == FilterType::lowShelf, r.frequency, r.gain, r.q };
            shelfBands[shelfCount++] = i;
            continue;
        }
        // Designed and applied at once, with no waiting.
        const auto design = designBand (r.type, r.frequency, r.gain, r.q, r.slope, r.bellSlope, currentSampleRate);
        applyBandDesign (i, r, design.sections, design.count);
    }

    // The bells' sections first, then the shelves'.
    auto* sections = s.sections;
    // Bell k lands at sections[k] and shelf j at sections[bellCount + j]; with 2 bells and 3
    // shelves the second shelf is at sections + 3.
    if (bellCount > 0)
        designBellLanes (s.bells, bellCount, currentSampleRate, sections);
    if (shelfCount > 0)
        designTwelveDbShelves (shelves, shelfCount, currentSampleRate, sections + bellCount);
    for (int k = 0; k < bellCount + shelfCount; ++k)
    {
        // k is mapped back to its band through the same bells-then-shelves order.
        const int i = k < bellCount ? bellBands[k] : shelfBands[k - bellCount];
        // A design that keeps the band's one stage waits; any other goes in at once.
        if (s.redesigns[i].structural || bands[static_cast<size_t> (i)].cascade.count != 1)
            applyBandDesign (i, s.redesigns[i], sections + k, 1);
        else
            s.waitingDesign[i] = sections + k;
    }
}

void QuirnProcessor::installBatchedDesigns()
{
    // takeWaitingDesign hands over each design left waiting by designRedesigns for installation
    // now.
    for (int i = 0; i < numBands; ++i)
        if (const auto* section = takeWaitingDesign (i))
            applyBandDesign (i, updateScratch.redesigns[i], section, 1);
}

void QuirnProcessor::computeGainOffsets (const int* dynamicBands, int count)
{
    // count must be at least one, as the last list entry is read below; updateBands checks this
    // before calling. The list ascends, so its last entry is the highest dynamic lane.
    for (int k = 0; k < count; ++k)
    {
        const int i = dynamicBands[k];
        gainLanes.envelope[i] = bands[static_cast<size_t> (i)].envelope;
    }
    // Up to the last dynamic band's lane; the others' offsets go unread.
    computeDynamicGainOffsets (gainLanes, dynamicBands[count - 1] + 1);
}

// Moves one band a cell forward: placement, enable fade, smoothed values and dynamics settings.
// Returns false when the band is fully off so no design is asked for; otherwise reports through
// structural whether the band needs a new cascade.
inline bool QuirnProcessor::updateBand (int i, const BandTargets& target, float step, float alpha, bool& structural,
                                        DynamicSettings& dynamics)
{
    auto& b = bands[static_cast<size_t> (i)];
    const float fs = static_cast<float> (currentSampleRate);

    // A new placement crossfades from a copy of the running band.
    if (restartSubBlocks)
    {
        // On a restart the placement is taken at once and any crossfade is dropped.
        b.stereoMode = target.placement;
        crossfadeProgress[i] = 1.0f;
    }
    else if (target.placement != b.stereoMode)
    {
        // Only a live band gets a copy to fade from; a band producing no output just takes the new
        // placement.
        if (bandIsLive (b))
        {
            auto& outgoing = outgoingBands[static_cast<size_t> (i)];
            outgoing = b;
            // The copy's enable is frozen, so during the crossfade it neither fades nor ramps per
            // sample.
            outgoing.enableStart = outgoing.enable;
            outgoing.interpolating = false;
            crossfadeProgress[i] = 0.0f;
            crossfadeBase[i] = 0.0f;
            b.justCopied = true;
        }
        b.stereoMode = target.placement;
        // The new placement is built from scratch as a structural design.
        b.designed = false;
    }

    const bool wasOff = b.enable <= 0.0f;
    // On a restart the enable jumps to its end value; otherwise it moves by one step. At 48 kHz
    // with a cell of 32 samples the step is 32 / 960, so a full fade takes 30 cells, or 20 ms.
    const float start = restartSubBlocks ? (target.on ? 1.0f : 0.0f) : b.enable;
    b.enableStart = start;
    b.enable = target.on ? std::min (start + step, 1.0f) : std::max (start - step, 0.0f);
    // After a restart there is no per-sample ramp within the cell either.
    if (restartSubBlocks)
        b.enableStart = b.enable;
    b.interpolating = false;

    // A band fully off keeps its placement in step with the targets, publishes no dynamic gain and
    // is not designed.
    if (b.enable <= 0.0f && b.enableStart <= 0.0f)
    {
        b.stereoMode = target.placement;
        dynamicGainDb[static_cast<size_t> (i)].store (0.0f, std::memory_order_relaxed);
        return false;
    }
    // A band coming back on from off is designed afresh rather than reusing its old cascade.
    if (wasOff && target.on)
        b.designed = false;

    // Structural when there is no design yet, when type or slope changed, or on a restart.
    structural = ! (b.designed && target.type == b.designedType && target.slope == b.designedSlope
                               && target.bellSlope == b.designedBellSlope && ! restartSubBlocks);
    // A band already on its targets stays there, as the glide would leave it (a gain of zero
    // taking its target's sign).
    const bool onTargets = b.smoothedFrequency == target.frequency && b.smoothedGain == target.gain
                           && b.smoothedQ == target.q;
    // A structural change jumps the values onto their targets, with no glide.
    if (structural || onTargets)
    {
        b.smoothedFrequency = target.frequency;
        b.smoothedGain = target.gain;
        b.smoothedQ = target.q;
    }
    else
    {
        glideSmoothedValues (b, target, alpha);
    }

    // Cleared first, so a band without dynamics passes zeros for the detector fields.
    dynamics = {};
    dynamics.type = target.type;
    dynamics.rangeDb = target.dynamicRange;
    dynamics.gainScale = target.gainScale;
    // The detector's settings matter only to a band whose dynamics run.
    if (hasDynamics (target.type, scaledRange (target.dynamicRange, target.gainScale)))
    {
        dynamics.thresholdDb = target.thresholdDb;
        dynamics.ratioIndex = target.ratioIndex;
        dynamics.mode = target.mode;
        dynamics.attack = target.attack;
        dynamics.release = target.release;
    }
    tuneBandDynamics (b, dynamics, structural, fs);
    return true;
}

// One-pole glide coefficient per cell for a 25 ms time constant, 1 - exp(-len / (fs * 0.025)); 32
// samples at 48 kHz give 1 - exp(-0.02667), about 0.0263.
float QuirnProcessor::glideAlpha()
{
    const float fs = static_cast<float> (currentSampleRate);
    const float len = static_cast<float> (subBlockLength);
    return glideAlphaOfExponent.of (-len / (fs * 0.025f), [] (float x) { return 1.0f - std::exp (x); });
}

// Enable change per cell for a full fade in 20 ms; 32 samples at 48 kHz give 0.0333.
float QuirnProcessor::enableStep() const
{
    return static_cast<float> (subBlockLength) / (static_cast<float> (currentSampleRate) * 0.02f);
}

inline QuirnProcessor::GlideStart QuirnProcessor::startOfGlide (const BandState& b, const BandTargets& target)
{
    // A value left not finite by a setting that was not a number starts again on its
    // target: no glide leads away from it.
    return { restartedIfNotFinite (b.smoothedFrequency, target.frequency), restartedIfNotFinite (b.smoothedGain, target.gain),
             restartedIfNotFinite (b.smoothedQ, target.q), 0.0f, 0.0f };
}

inline void QuirnProcessor::finishGlide (BandState& b, const BandTargets& target, float alpha, const GlideStart& start,
                                         float f, float q)
{
    // Frequency and Q glide in equal musical steps (f and q), the gain in equal dB steps.
    const float g = start.gain + (target.gain - start.gain) * alpha;
    // Arrival within 0.01% of frequency and Q (0.1 Hz at 1000 Hz) and 0.001 dB of gain snaps all
    // three onto their targets exactly, which bandIsSteady relies on.
    const bool arrived = std::abs (f - target.frequency) < target.frequency * 0.0001f
                         && std::abs (g - target.gain) < 0.001f && std::abs (q - target.q) < target.q * 0.0001f;
    b.smoothedFrequency = arrived ? target.frequency : f;
    b.smoothedGain = arrived ? target.gain : g;
    b.smoothedQ = arrived ? target.q : q;
}

inline void QuirnProcessor::glideSmoothedValues (BandState& b, const BandTargets& target, float alpha)
{
    const auto start = startOfGlide (b, target);
    finishGlide (b, target, alpha, start,
                 glideInLogDomain (start.frequency, target.frequency, alpha, b.frequencyLog, b.frequencyTargetLog),
                 glideInLogDomain (start.quality, target.q, alpha, b.qLog, b.qTargetLog));
}

inline void QuirnProcessor::beginGlidingBand (int i, const BandTargets& target, float alpha)
{
    // glideInLogDomain's steps up to the exponentials.
    auto& b = bands[static_cast<size_t> (i)];
    auto& start = updateScratch.glideStarts[i] = startOfGlide (b, target);
    start.frequencyExponent = logGlideExponent (start.frequency, target.frequency, alpha, b.frequencyLog,
                                                b.frequencyTargetLog);
    start.qualityExponent = logGlideExponent (start.quality, target.q, alpha, b.qLog, b.qTargetLog);
    // Interleaved: band i's frequency exponent sits at 2i and its Q exponent at 2i + 1.
    updateScratch.exponentials.exponent[2 * i] = start.frequencyExponent;
    updateScratch.exponentials.exponent[2 * i + 1] = start.qualityExponent;
}

inline void QuirnProcessor::finishGlidingBand (int i, const BandTargets& target, float alpha)
{
    // glideInLogDomain's steps from the exponentials on.
    auto& b = bands[static_cast<size_t> (i)];
    const auto& start = updateScratch.glideStarts[i];
    const auto* exponentials = updateScratch.exponentials.value;
    finishGlide (b, target, alpha, start,
                 finishLogGlide (start.frequency, target.frequency, start.frequencyExponent,
                                 static_cast<float> (exponentials[2 * i]), b.frequencyLog),
                 finishLogGlide (start.quality, target.q, start.qualityExponent,
                                 static_cast<float> (exponentials[2 * i + 1]), b.qLog));
}

inline bool QuirnProcessor::glideBand (int i, const BandTargets& target, GlideSteps& steps)
{
    auto& redesign = updateScratch.redesigns[i];
    // A band that is off takes the full update path with no dynamic offset.
    if (! target.on)
    {
        // A band that is off stays idle: the whole update only follows its placement.
        auto& dynamics = updateScratch.dynamics[i];
        bool structural = false;
        return updateBand (i, target, steps.enableStep, steps.alpha, structural, dynamics)
               && finishBandUpdate (i, target, structural, 0.0f, steps, redesign);
    }
    // Its fade is full, its structure holds and its dynamics stay off: only its values move,
    // on the exponentials beginGlidingBand asked for.
    auto& b = bands[static_cast<size_t> (i)];
    // The step starts from the current enable, so processBand ramps within the cell when the fade
    // is not yet full.
    b.enableStart = b.enable;
    b.enable = std::min (b.enable + steps.enableStep, 1.0f);
    b.interpolating = false;
    finishGlidingBand (i, target, steps.alpha);
    b.dynamicActive = false;
    b.justCopied = false;
    const float limit = steps.offsetLimit.of (target.gainScale, totalGainLimit);
    b.dynamicOffsetDb = limitDynamicOffsetTo (b.smoothedGain, 0.0f, limit);
    // Never structural here, since the band's structure holds while it glides.
    return askForDesign (i, target, false, redesign);
}

// Limits the given dynamic offset by the gain-scaled limit, then asks for a design with the
// result.
inline bool QuirnProcessor::finishBandUpdate (int i, const BandTargets& target, bool structural, float offsetDb,
                                              GlideSteps& steps, BandRedesign& redesign)
{
    const float limit = steps.offsetLimit.of (target.gainScale, totalGainLimit);
    setDynamicOffsetWithin (bands[static_cast<size_t> (i)], offsetDb, limit);
    return askForDesign (i, target, structural, redesign);
}

inline bool QuirnProcessor::askForDesign (int i, const BandTargets& target, bool structural, BandRedesign& redesign)
{
    auto& b = bands[static_cast<size_t> (i)];
    // The designed gain is the glided gain plus the dynamic offset.
    const float gain = b.smoothedGain + b.dynamicOffsetDb;
    // A band with dynamics running tolerates a drift under 0.01 dB without a redesign, so small
    // envelope moves cost nothing; a static band redesigns on any difference.
    const bool gainSame = b.dynamicActive ? std::abs (gain - b.designedGain) < 0.01f : gain == b.designedGain;
    const bool same = ! structural && gainSame && b.smoothedFrequency == b.designedFrequency
                      && b.smoothedQ == b.designedQ;
    // Published after the band's own fields are read, which the store would make the compiler load again.
    dynamicGainDb[static_cast<size_t> (i)].store (b.dynamicOffsetDb, std::memory_order_relaxed);
    if (same)
        return false;

    // Recorded so the next call compares against what was just asked for.
    b.designedFrequency = b.smoothedFrequency;
    b.designedQ = b.smoothedQ;
    b.designedGain = gain;
    redesign = { target.type, target.slope, target.bellSlope, b.smoothedFrequency, gain, b.smoothedQ, structural };
    return true;
}

// Installs designed sections into band i. A structural change fades from the old cascade over 20
// ms when there was one and no restart, and starts the new one with cleared states. Otherwise
// states are kept and coefficients are interpolated over the cell, but only when the section count
// is unchanged.
void QuirnProcessor::applyBandDesign (int i, const BandRedesign& redesign, const BiquadSection* sections, int numSections)
{
    auto& b = bands[static_cast<size_t> (i)];
    if (redesign.structural)
    {
        // A first design, a restart or an empty cascade gives nothing to fade from, so the new
        // cascade stands at once.
        if (b.designed && ! restartSubBlocks && b.cascade.count > 0)
        {
            b.previousCascade = b.cascade;
            b.cascadeFade = 0.0f;
        }
        else
        {
            b.cascadeFade = 1.0f;
        }
        clearCascadeStates (b.cascade);
    }
    else
    {
        for (int k = 0; k < b.cascade.count; ++k)
            b.fromCoefficients[k] = b.cascade.stages[k].coefficients;
        b.interpolating = numSections == b.cascade.count;
    }

    for (int k = 0; k < numSections; ++k)
    {
        b.cascade.stages[k].coefficients = sections[k];
        b.toCoefficients[k] = sections[k];
    }
    b.cascade.count = numSections;
    b.designedType = redesign.type;
    b.designedSlope = redesign.slope;
    b.designedBellSlope = redesign.bellSlope;
    b.designed = true;
}

//==============================================================================
void QuirnProcessor::runBandPiece (int i, float* left, float* right, int m, bool stereoInput, int pos)
{
    // A steady stretch of whole cells is guarded cell by cell, so that a runaway silences
    // only its own cell.
    if (pos + m > subBlockLength)
    {
        // E.g. with subBlockLength 32, 100 samples run as pieces of 32, 32, 32 and 4, each from
        // pos 0.
        for (int start = 0; start < m; start += subBlockLength)
            runBandPiece (i, left + start, stereoInput ? right + start : nullptr, std::min (subBlockLength, m - start),
                          stereoInput, 0);
        return;
    }
    auto& b = bands[static_cast<size_t> (i)];
    auto& outgoing = outgoingBands[static_cast<size_t> (i)];
    const bool live = bandIsLive (b);
    const bool xfade = crossfadeProgress[i] < 1.0f;

    // The input is kept before this band filters it, so the outgoing copy filters the same signal.
    if (xfade)
    {
        std::copy (left, left + m, crossfadeScratch[0]);
        if (stereoInput)
            std::copy (right, right + m, crossfadeScratch[1]);
    }
    if (live)
        processBand (b, b.stereoMode, left, right, m, stereoInput, pos);
    if (xfade)
    {
        processBand (outgoing, outgoing.stereoMode, crossfadeScratch[0], stereoInput ? crossfadeScratch[1] : nullptr,
                     m, stereoInput, pos);
        // The base is fixed at the cell start, so a cell split into several pieces follows one
        // ramp.
        if (pos == 0)
            crossfadeBase[i] = crossfadeProgress[i];
        // The crossfade lasts 20 ms: at 48 kHz w is 1/960, so it spans 960 samples.
        const float w = 1.0f / (static_cast<float> (currentSampleRate) * 0.02f);
        for (int j = 0; j < m; ++j)
        {
            const float k = raisedCosine (std::min (static_cast<float> (pos + 1 + j) * w + crossfadeBase[i], 1.0f));
            // At the end of the fade the live result stands exactly, however the cell is split.
            const auto mix = [k] (float incoming, float outgoingSample) { return k >= 1.0f ? incoming : outgoingSample + (incoming - outgoingSample) * k; };
            left[j] = mix (left[j], crossfadeScratch[0][j]);
            if (stereoInput)
                right[j] = mix (right[j], crossfadeScratch[1][j]);
        }
        // Progress reaches the end of this piece and stops at 1.
        crossfadeProgress[i] = std::min (static_cast<float> (pos + m) * w + crossfadeBase[i], 1.0f);
    }

    // On a runaway in either channel every cascade that fed the output is cleared and the cell is
    // silenced.
    if ((live || xfade) && (isRunaway (left, m) || (stereoInput && isRunaway (right, m))))
    {
        clearCascadeStates (b.cascade);
        clearCascadeStates (b.previousCascade);
        if (xfade)
        {
            clearCascadeStates (outgoing.cascade);
            clearCascadeStates (outgoing.previousCascade);
        }
        std::fill (left, left + m, 0.0f);
        if (stereoInput)
            std::fill (right, right + m, 0.0f);
    }
}

//==============================================================================
float QuirnProcessor::interpolateCoefficients (BandState& b, int sample)
{
    // r runs from 1/len at the cell's first sample to exactly 1 at its last; with length 32,
    // sample 0 gives 1/32.
    const double r = (sample + 1) / static_cast<double> (subBlockLength);
    glideBandCoefficients (b, r);
    // The enable moves linearly over the cell and is shaped by smoothstep.
    const float v = b.enableStart + (b.enable - b.enableStart) * static_cast<float> (r);
    return smoothstep (v);
}

void QuirnProcessor::processBand (BandState& b, int mode, float* left, float* right, int m, bool stereoInput, int pos)
{
    // The detector sees this piece's input before filtering.
    detectBandLevel (b, mode, left, right, m, stereoInput);

    // As with the crossfade, the fade base is fixed at the cell start.
    if (pos == 0)
        b.cascadeFadeBase = b.cascadeFade;
    const float t = b.cascadeFadeBase;
    const float u = 1.0f / (static_cast<float> (currentSampleRate) * 0.02f);
    if (t < 1.0f)
        b.cascadeFade = std::min (static_cast<float> (m + pos) * u + t, 1.0f);

    const bool changing = b.enableStart != b.enable;
    // Per-sample work only while the enable fades or coefficients interpolate; otherwise the wet
    // amount stays constant.
    const bool perSample = changing || b.interpolating;
    float e = smoothstep (b.enable);

    for (int j = 0; j < m; ++j)
    {
        if (perSample)
            e = interpolateCoefficients (b, pos + j);
        const float fade = t < 1.0f ? raisedCosine (std::min (static_cast<float> (j + pos) * u + t, 1.0f)) : 1.0f;
        // Runs the cascade, blends in the outgoing cascade during a structure fade, then mixes dry
        // and wet by e, so e = 0 passes the input untouched.
        const auto filter = [&] (float x, int channel)
        {
            float y = runCascade (b.cascade, channel, x);
            if (t < 1.0f)
            {
                const float previous = runCascade (b.previousCascade, channel, x);
                y = previous + (y - previous) * fade;
            }
            return x + (y - x) * e;
        };

        if (! stereoInput)
        {
            // In mono, stereo and mid placements filter the one channel fully, left and right give
            // the average of filtered and dry, and any other placement leaves it untouched.
            if (mode == placementStereo || mode == placementMid)
                left[j] = filter (left[j], 0);
            else if (mode == placementLeft || mode == placementRight)
                left[j] = (filter (left[j], 0) + left[j]) * 0.5f;
            continue;
        }
        switch (mode)
        {
            case placementStereo:
                left[j] = filter (left[j], 0);
                right[j] = filter (right[j], 1);
                break;
            case placementLeft: left[j] = filter (left[j], 0); break;
            case placementRight: right[j] = filter (right[j], 1); break;
            case placementMid:
            {
                // Mid and side split and rebuild: L = 1 and R = 0 give mid 0.5 and side 0.5, and
                // an unfiltered mid returns L = 1 and R = 0.
                const float mid = (left[j] + right[j]) * 0.5f, side = (left[j] - right[j]) * 0.5f;
                const float filtered = filter (mid, 0);
                left[j] = filtered + side;
                right[j] = filtered - side;
                break;
            }
            default:
            {
                // Any other placement filters the side and keeps the mid.
                const float mid = (left[j] + right[j]) * 0.5f, side = (left[j] - right[j]) * 0.5f;
                const float filtered = filter (side, 0);
                left[j] = mid + filtered;
                right[j] = mid - filtered;
                break;
            }
        }
    }
}

//==============================================================================
double QuirnProcessor::getTailLengthSeconds() const
{
    // 48 kHz is assumed before a sample rate is known.
    const double fs = currentSampleRate > 0.0 ? currentSampleRate : 48000.0;
    double longest = 0.0, total = 0.0;
    for (int i = 0; i < numBands; ++i)
    {
        const auto& p = bandParameters[static_cast<size_t> (i)];
        // Bands that are off or bypassed add no tail.
        if (! p.on->get() || p.byp->get())
            continue;
        const auto decayAt = [&] (float gainDb)
        {
            return decayTime (fs, designBand (p.type->getIndex(), p.freq->get(), gainDb * gainScaleParameter->get() / 100.0f,
                                              p.q->get(), p.slope->getIndex(), p.bslope->getIndex(), fs));
        };
        double e = decayTime (fs, designBandFromParameters (i, fs, false, 1.0e9));
        // With dynamics the band may also reach gain plus range, so the longer of the two decays
        // counts.
        if (hasDynamics (p.type->getIndex(), p.dyn->get()))
            e = std::max (e, decayAt (p.gain->get() + p.dyn->get()));
        longest = std::max (longest, e);
        total += e;
    }
    // The longest tail plus a quarter of the others, capped at 10 s; tails of 0.2, 0.1 and 0.05 s
    // give 0.2 + 0.0375 = 0.2375 s.
    return std::min (longest + (total - longest) * 0.25, 10.0);
}

double QuirnProcessor::decayTime (double sampleRate, const CoefficientSet& set)
{
    double longest = 0.0;
    for (int k = 0; k < std::min (set.count, CoefficientSet::maxSections); ++k)
    {
        const auto& s = set.sections[k];
        // Largest pole radius of z^2 + a1 z + a2: for complex poles sqrt(a2), for real ones (|a1|
        // + sqrt(d)) / 2.
        const double d = s.a1 * s.a1 - 4.0 * s.a2;
        const double r = d < 0.0 ? std::sqrt (std::max (s.a2, 0.0)) : (std::abs (s.a1) + std::sqrt (d)) / 2.0;
        // A pole on or outside the unit circle never decays, so the cap of 10 s is returned.
        if (r >= 1.0)
            return 10.0;
        if (r > 1.0e-6)
            longest = std::max (longest, std::log (0.001) / std::log (r) / sampleRate);
    }
    return longest;
}

} // namespace quirn

#include "equalizer/engine/QuirnProcessor.h"

#include "equalizer/engine/BandDetector.h"
#include "equalizer/engine/ChainKernels.h"
#include "equalizer/engine/RunawayGuard.h"
#include "equalizer/engine/StereoFrames.h"
#include "equalizer/engine/StereoPlacement.h"

#include <algorithm>
#include <utility>

// The bands' way through the stage chain: which bands run in it, how each one's stages
// glide, fade and feed its detector there, and the way back when something blows up.
namespace quirn
{

namespace
{
// Whether a band runs on (mid, side) frames: a Mid or Side band of a stereo input.
bool onMidSide (int mode, bool stereoInput)
{
    return stereoInput && (mode == placementMid || mode == placementSide);
}

// The chain lanes a placement filters: left and right of a stereo input, mid or side of its
// (mid, side) frames; a mono input runs in the left lane.
std::pair<bool, bool> chainLanesOf (int mode, bool stereoInput)
{
    if (onMidSide (mode, stereoInput))
        return { mode == placementMid, mode == placementSide };
    const bool leftLane = stereoInput ? mode != placementRight : mode != placementSide;
    const bool rightLane = stereoInput && mode != placementLeft;
    return { leftLane, rightLane };
}

// A Side band keeps its states in index 0, as when it runs alone, but filters the right lane.
bool statesMoveLanes (int mode, bool stereoInput) { return stereoInput && mode == placementSide; }

// Calls use with the stage, its states moved to the right lane when moves.
template <typename Use>
void withChainStates (const CascadeStage& stage, bool moves, Use&& use)
{
    if (! moves)
        return use (stage);
    auto moved = stage;
    moved.state1[1] = stage.state1[0];
    moved.state2[1] = stage.state2[0];
    use (moved);
}

void appendBandStage (StageChain& chain, const CascadeStage& stage, int mode, bool stereoInput, bool leftLane,
                      bool rightLane)
{
    withChainStates (stage, statesMoveLanes (mode, stereoInput),
                     [&] (const CascadeStage& s) { appendStage (chain, s, leftLane, rightLane); });
}

// Sets chain stage index's states from the band's stage, in the lane it filters there.
void loadBandStates (StageChain& chain, int index, const CascadeStage& stage, const ChainLayout::Band& place)
{
    withChainStates (stage, place.movesStates,
                     [&] (const CascadeStage& s) { setStageStates (chain, index, s, place.left, place.right); });
}

// Sets chain stage index to the band's stage k, gliding across the piece when the band's coefficients glide.
void setBandCoefficients (StageChain& chain, int index, const BandState& band, int k, bool leftLane, bool rightLane)
{
    if (band.interpolating)
        setGlidingStage (chain, index, band.fromCoefficients[k], band.toCoefficients[k], leftLane, rightLane);
    else
        setSteadyStage (chain, index, band.cascade.stages[k].coefficients, leftLane, rightLane);
}

void storeBandStates (const StageChain& chain, int index, CascadeStage& stage, bool movesStates, bool leftLane,
                      bool rightLane)
{
    if (! movesStates)
        return storeStageStates (chain, index, stage, leftLane, rightLane);
    CascadeStage moved;
    storeStageStates (chain, index, moved, leftLane, rightLane);
    stage.state1[0] = moved.state1[1];
    stage.state2[0] = moved.state2[1];
}

bool isFading (const BandState& b) { return b.enable < 1.0f || b.enableStart < 1.0f; }

// Calls visit (band, left lane, right lane) for each of the first count bands of order that
// filters a lane.
template <typename Bands, typename Visit>
void forEachChainedBand (Bands& bands, const int* order, int count, bool stereoInput, Visit&& visit)
{
    for (int g = 0; g < count; ++g)
    {
        auto& b = bands[static_cast<size_t> (order[g])];
        const auto [leftLane, rightLane] = chainLanesOf (b.stereoMode, stereoInput);
        if (leftLane || rightLane)
            visit (b, leftLane, rightLane);
    }
}

// Copies the chain's states back into the stages of the first count bands of order.
template <typename Bands>
void storeChainedStates (const StageChain& chain, Bands& bands, const int* order, int count, bool stereoInput)
{
    int index = 0;
    forEachChainedBand (bands, order, count, stereoInput, [&] (BandState& b, bool leftLane, bool rightLane)
    {
        for (int k = 0; k < b.cascade.count; ++k)
            storeBandStates (chain, index++, b.cascade.stages[k], statesMoveLanes (b.stereoMode, stereoInput), leftLane,
                             rightLane);
    });
}

// All that decides a band's place in the chain, in one number: its slot, stages and placement,
// whether its fade mixes at its stage and whether it feeds its detector.
int layoutKey (const BandState& b, int slot)
{
    const bool mixes = isFading (b) && b.cascade.count == 1;
    return slot | b.cascade.count << 4 | b.stereoMode << 8 | (mixes ? 1 << 12 : 0) | (b.dynamicActive ? 1 << 13 : 0);
}

// Whether layout holds the first count bands of order, on frames of the kind given.
template <typename Bands>
bool holdsLayout (const ChainLayout& layout, const Bands& bands, const int* order, int count, bool stereoInput,
                  bool onMidSideFrames)
{
    if (layout.keyCount != count || layout.stereoInput != stereoInput || layout.onMidSide != onMidSideFrames)
        return false;
    for (int g = 0; g < count; ++g)
        if (layout.keys[g] != layoutKey (bands[static_cast<size_t> (order[g])], order[g]))
            return false;
    return true;
}

// Takes the layout of the first count bands of order, on frames of the kind given.
template <typename Bands>
void takeLayout (ChainLayout& layout, const Bands& bands, const int* order, int count, bool stereoInput,
                 bool onMidSideFrames)
{
    layout.count = 0;
    layout.keyCount = count;
    layout.stereoInput = stereoInput;
    layout.onMidSide = onMidSideFrames;
    for (int g = 0; g < count; ++g)
    {
        const auto& b = bands[static_cast<size_t> (order[g])];
        layout.keys[g] = layoutKey (b, order[g]);
        const auto [leftLane, rightLane] = chainLanesOf (b.stereoMode, stereoInput);
        if (! (leftLane || rightLane))
            continue;
        const int stages = b.cascade.count;
        layout.bands[layout.count++] = { order[g], stages, b.stereoMode, leftLane, rightLane,
                                         statesMoveLanes (b.stereoMode, stereoInput), isFading (b) && stages == 1,
                                         b.dynamicActive };
    }
}
} // namespace

inline bool QuirnProcessor::runsInChain (const BandState& b, int m, bool stereoInput, int pos)
{
    const int mode = b.stereoMode;
    const bool routable = stereoInput || mode == placementStereo || mode == placementMid || mode == placementSide;
    // A longer band's fade mixes with a copy of its input, which holds one grid cell.
    const bool fadeFits = ! isFading (b) || b.cascade.count == 1 || m <= subBlockLength;
    // A structural fade holds its cell-start progress for the whole cell: one that ends inside
    // a cell still mixes in the rest of it.
    const float structureFade = pos == 0 ? b.cascadeFade : b.cascadeFadeBase;
    if (! (routable && structureFade >= 1.0f && fadeFits))
        return false;
    if (! b.dynamicActive)
        return true;
    // A detector taps the band's first stage, so it needs a stage and a tap long enough.
    const auto [leftLane, rightLane] = chainLanesOf (mode, stereoInput);
    return (leftLane || rightLane) && ! onMidSide (mode, stereoInput) && m <= DetectorBank::maxFrames;
}

void QuirnProcessor::processBands (float* left, float* right, int m, bool stereoInput, int pos)
{
    chainBandCount = 0;
    for (int i = 0; i < numBands; ++i)
    {
        auto& b = bands[static_cast<size_t> (i)];
        const bool live = bandIsLive (b);
        const bool xfade = crossfadeProgress[i] < 1.0f;
        if (! live && ! xfade)
            continue;
        if (! xfade && runsInChain (b, m, stereoInput, pos))
        {
            if (pos == 0)
                b.cascadeFadeBase = b.cascadeFade;
            // One chain runs on one kind of frames.
            if (onMidSide (b.stereoMode, stereoInput) != chainOnMidSide)
                runChainedBands (left, right, m, stereoInput, pos);
            chainOnMidSide = onMidSide (b.stereoMode, stereoInput);
            // A fade can mix at a band's one stage; a longer band fades after its stages, alone.
            const bool fadesAlone = isFading (b) && b.cascade.count > 1;
            if (fadesAlone)
                runChainedBands (left, right, m, stereoInput, pos);
            chainBands[chainBandCount++] = i;
            if (fadesAlone)
                runChainedBands (left, right, m, stereoInput, pos);
            continue;
        }
        runChainedBands (left, right, m, stereoInput, pos);
        runBandPiece (i, left, right, m, stereoInput, pos);
    }
    runChainedBands (left, right, m, stereoInput, pos);
}

void QuirnProcessor::runChainedBands (float* left, float* right, int m, bool stereoInput, int pos)
{
    if (chainBandCount == 0)
        return;

    // From one grid cell to the next the same bands mostly run the same way: the chain keeps
    // their taps, mixed lanes and detectors then.
    if (chainKept && holdsLayout (chainLayout, bands, chainBands, chainBandCount, stereoInput, chainOnMidSide))
    {
        detectorBank.reload();
    }
    else
    {
        takeLayout (chainLayout, bands, chainBands, chainBandCount, stereoInput, chainOnMidSide);
        layOutChain (chainLayout);
        chainKept = true;
    }
    refreshChain (chainLayout);
    setRampPosition (chain, pos, subBlockLength);
    interleaveFrames (left, stereoInput ? right : nullptr, chainFrames, m);
    if (chainOnMidSide)
        convertMidSideFrames (chainFrames, m, true);
    auto& alone = bands[static_cast<size_t> (chainBands[0])];
    const bool fadesAfter = chainBandCount == 1 && isFading (alone) && alone.cascade.count > 1;
    if (fadesAfter)
        std::copy (chainFrames, chainFrames + 2 * m, fadeDryFrames);
    runChain (chain, chainFrames, m);
    if (fadesAfter)
        mixAfterStages (alone, m, stereoInput, pos);
    if (chainOnMidSide)
        convertMidSideFrames (chainFrames, m, false);

    if (isRunaway (chainFrames, 2 * m) && m > subBlockLength)
    {
        // A steady stretch runs again cell by cell, from the states it started with: only the
        // cell that blew up leaves the chain, as in blocks of one cell.
        const int count = chainBandCount;
        int order[numBands];
        std::copy (chainBands, chainBands + count, order);
        for (int start = 0; start < m; start += subBlockLength)
        {
            std::copy (order, order + count, chainBands);
            chainBandCount = count;
            runChainedBands (left + start, stereoInput ? right + start : nullptr, std::min (subBlockLength, m - start),
                             stereoInput, 0);
        }
    }
    else if (isRunaway (chainFrames, 2 * m))
    {
        // Something blew up: run the bands one by one, so that the guard finds the culprit.
        for (int g = 0; g < chainBandCount; ++g)
            runBandPiece (chainBands[g], left, right, m, stereoInput, pos);
    }
    else
    {
        deinterleaveFrames (chainFrames, left, stereoInput ? right : nullptr, m);
        // A glide leaves the coefficients of the piece's last sample, as the plain path does.
        storeLayoutStates (chainLayout, (pos + m) / static_cast<double> (subBlockLength));
        detectorBank.run (m, stereoInput);
    }
    chainBandCount = 0;
}

void QuirnProcessor::layOutChain (const ChainLayout& layout)
{
    chain.count = 0;
    detectorBank.clear();
    for (int g = 0; g < layout.count; ++g)
    {
        const auto& place = layout.bands[g];
        auto& b = bands[static_cast<size_t> (place.index)];
        for (int k = 0; k < place.stages; ++k)
        {
            appendBareStage (chain);
            if (k == 0 && place.tapped)
                tapLastStage (chain, detectorBank.add (b, place.placement), DetectorBank::frameStride);
        }
    }
}

void QuirnProcessor::refreshChain (const ChainLayout& layout)
{
    int index = 0;
    for (int g = 0; g < layout.count; ++g)
    {
        const auto& place = layout.bands[g];
        const auto& b = bands[static_cast<size_t> (place.index)];
        for (int k = 0; k < place.stages; ++k, ++index)
        {
            loadBandStates (chain, index, b.cascade.stages[k], place);
            setBandCoefficients (chain, index, b, k, place.left, place.right);
        }
        if (place.mixes)
            mixStage (chain, index - 1, b.enableStart, b.enable - b.enableStart, place.left, place.right);
    }
}

void QuirnProcessor::storeLayoutStates (const ChainLayout& layout, double r)
{
    int index = 0;
    for (int g = 0; g < layout.count; ++g)
    {
        const auto& place = layout.bands[g];
        auto& b = bands[static_cast<size_t> (place.index)];
        for (int k = 0; k < place.stages; ++k)
            storeBandStates (chain, index++, b.cascade.stages[k], place.movesStates, place.left, place.right);
        glideBandCoefficients (b, r);
    }
}

bool QuirnProcessor::bandOnlyGlides (int i, const BandTargets& t, bool stereoInput) const
{
    const auto& b = bands[static_cast<size_t> (i)];
    if (! t.on)
        return isIdle (i);
    if (t.placement != b.stereoMode || crossfadeProgress[i] < 1.0f)
        return false;
    // Any range on a type with dynamics may start them, which hangs the designs on the audio.
    const bool mayBeDynamic = b.dynamicActive || (typeHasDynamics (t.type) && t.dynamicRange != 0.0f);
    return b.enable >= 1.0f && b.enableStart >= 1.0f && b.designed && b.cascade.count > 0 && ! mayBeDynamic
           && t.type == b.designedType && t.slope == b.designedSlope && t.bellSlope == b.designedBellSlope
           && ! onMidSide (b.stereoMode, stereoInput) && runsInChain (b, subBlockLength, stereoInput, 0);
}

int QuirnProcessor::runGlidingCells (float* left, float* right, int numSamples, bool stereoInput,
                                     const BandTargets* targets)
{
    const int available = std::min (numSamples, maxSteadyRun) / subBlockLength;
    if (available < 2)
        return 0;
    for (int i = 0; i < numBands; ++i)
        if (! bandOnlyGlides (i, targets[i], stereoInput))
            return 0;

    // The bands processBands would chain, with their stage counts.
    int counts[numBands] {};
    chainBandCount = 0;
    for (int i = 0; i < numBands; ++i)
    {
        if (bandIsLive (bands[static_cast<size_t> (i)]))
        {
            chainBands[chainBandCount] = i;
            counts[chainBandCount++] = bands[static_cast<size_t> (i)].cascade.count;
        }
    }
    // Whether an update left those bands, and only those, chained with the same stage counts.
    // The others are off and idle, and an update leaves such a band silent.
    const auto chainHolds = [&]
    {
        for (int g = 0; g < chainBandCount; ++g)
        {
            const auto& b = bands[static_cast<size_t> (chainBands[g])];
            if (! bandIsLive (b) || counts[g] != b.cascade.count)
                return false;
        }
        return true;
    };
    // The chained bands with the lanes they filter, which hold while they glide.
    GlidingBand gliding[numBands];
    int stages = 0;
    for (int g = 0; g < chainBandCount; ++g)
    {
        const int i = chainBands[g];
        const auto [leftLane, rightLane] = chainLanesOf (bands[static_cast<size_t> (i)].stereoMode, stereoInput);
        gliding[g] = { i, leftLane, rightLane };
        if (leftLane || rightLane)
            stages += counts[g];
    }
    const int cells = available;
    if (chainBandCount == 0 || ! cellGlidesFit (cells, stages))
    {
        chainBandCount = 0;
        return 0;
    }
    beginCellGlides (cellGlides, cells, stages);

    // The settings hold within the block, so every band goes on only gliding until all settle.
    for (int cell = 0; cell < cells; ++cell)
    {
        if (cell > 0 && allBandsSteady (targets))
            return runCellsInChain (left, right, cell, stereoInput);
        updateGlidingBands (targets);
        if (! chainHolds())
        {
            // This cell, already updated, runs on its own after those before it.
            installBatchedDesigns();
            const int done = runCellsBeforeUpdate (left, right, cell, stereoInput, counts);
            processBands (left + done, stereoInput ? right + done : nullptr, subBlockLength, stereoInput, 0);
            return done + subBlockLength;
        }
        recordCell (cell, gliding);
    }
    return runCellsInChain (left, right, cells, stereoInput);
}

int QuirnProcessor::runCellsBeforeUpdate (float* left, float* right, int cells, bool stereoInput, const int* counts)
{
    // The chain and the guard's cell-by-cell fallback take the stage counts from the bands, and
    // the fallback sets their coefficients cell by cell.
    const int bandCount = chainBandCount;
    for (int g = 0; g < bandCount; ++g)
    {
        auto& b = bands[static_cast<size_t> (chainBands[g])];
        auto& held = heldDesigns[g];
        for (int k = 0; k < CoefficientSet::maxSections; ++k)
        {
            held.coefficients[k] = b.cascade.stages[k].coefficients;
            held.from[k] = b.fromCoefficients[k];
            held.to[k] = b.toCoefficients[k];
        }
        held.count = b.cascade.count;
        held.interpolating = b.interpolating;
        b.cascade.count = counts[g];
    }
    const int done = runCellsInChain (left, right, cells, stereoInput);
    for (int g = 0; g < bandCount; ++g)
    {
        auto& b = bands[static_cast<size_t> (chainBands[g])];
        const auto& held = heldDesigns[g];
        for (int k = 0; k < CoefficientSet::maxSections; ++k)
        {
            b.cascade.stages[k].coefficients = held.coefficients[k];
            b.fromCoefficients[k] = held.from[k];
            b.toCoefficients[k] = held.to[k];
        }
        b.cascade.count = held.count;
        b.interpolating = held.interpolating;
    }
    return done;
}

void QuirnProcessor::recordCell (int cell, const GlidingBand* gliding)
{
    auto* recordedTo = cellTo + cell * CellGlides::maxStages;
    auto* interpolating = cellInterpolating[cell];
    int index = 0;
    for (int g = 0; g < chainBandCount; ++g)
    {
        const auto [i, leftLane, rightLane] = gliding[g];
        auto& b = bands[static_cast<size_t> (i)];
        if (! (leftLane || rightLane))
        {
            // Nothing of it runs, but it keeps its design as processBands would leave it.
            if (const auto* section = takeWaitingDesign (i))
                applyBandDesign (i, updateScratch.redesigns[i], section, 1);
            continue;
        }
        b.cascadeFadeBase = b.cascadeFade;
        if (const auto* design = takeWaitingDesign (i))
        {
            // The waiting design goes straight into the cell. Its structure is the band's, and
            // the band's own glide ends are written again before anything reads them: by its
            // next update, or by the fallback from the recorded cells.
            auto& coefficients = b.cascade.stages[0].coefficients;
            recordedTo[index] = *design;
            b.interpolating = true;
            *interpolating++ = true;
            // A band on both lanes, the common case, glides in pairs of coefficients.
            if (leftLane && rightLane)
            {
                coefficients = stageLanes::setBothLanesGlide (cellGlides.byCell[cell], index++, coefficients, *design);
                continue;
            }
            const auto from = coefficients;
            setCellGlide (cellGlides, cell, index++, from, *design, leftLane, rightLane);
            coefficients = glideCoefficients (from, *design, 1.0);
            continue;
        }
        const bool glides = b.interpolating;
        *interpolating++ = glides;
        for (int k = 0; k < b.cascade.count; ++k, ++index)
        {
            auto& coefficients = b.cascade.stages[k].coefficients;
            const auto& from = glides ? b.fromCoefficients[k] : coefficients;
            const auto& to = recordedTo[index] = glides ? b.toCoefficients[k] : coefficients;
            setCellGlide (cellGlides, cell, index, from, to, leftLane, rightLane);
            // The cell's end, as processBands leaves it, so that the next update glides on from there.
            if (glides)
                coefficients = glideCoefficients (from, to, 1.0);
        }
    }
}

int QuirnProcessor::runCellsInChain (float* left, float* right, int cells, bool stereoInput)
{
    const int m = cells * subBlockLength;
    chain.count = 0;
    chainKept = false;
    chainOnMidSide = false;
    if (cells == 0)
    {
        chainBandCount = 0;
        return 0;
    }
    forEachChainedBand (bands, chainBands, chainBandCount, stereoInput,
                        [this, stereoInput] (BandState& b, bool leftLane, bool rightLane)
    {
        for (int k = 0; k < b.cascade.count; ++k)
            appendBandStage (chain, b.cascade.stages[k], b.stereoMode, stereoInput, leftLane, rightLane);
    });
    cellGlides.cells = cells;
    glideByCells (chain, cellGlides, subBlockLength);
    interleaveFrames (left, stereoInput ? right : nullptr, chainFrames, m);
    runChain (chain, chainFrames, m);

    if (isRunaway (chainFrames, 2 * m))
    {
        // Something blew up: run the cells one by one from their recorded glides, as they would
        // have run without the look ahead, so that the guard acts on the same pieces.
        const int bandCount = chainBandCount;
        for (int cell = 0; cell < cells; ++cell)
        {
            int index = 0, g = 0;
            forEachChainedBand (bands, chainBands, bandCount, stereoInput, [&] (BandState& b, bool leftLane, bool)
            {
                b.interpolating = cellInterpolating[cell][g++];
                for (int k = 0; k < b.cascade.count; ++k, ++index)
                {
                    const int entry = cell * CellGlides::maxStages + index;
                    if (b.interpolating)
                    {
                        // A lane the band filters starts from the band's own coefficients.
                        b.fromCoefficients[k] = cellGlideStart (cellGlides, cell, index, leftLane ? 0 : 1);
                        b.toCoefficients[k] = cellTo[entry];
                    }
                    b.cascade.stages[k].coefficients = cellTo[entry];
                }
            });
            chainBandCount = bandCount;
            const int offset = cell * subBlockLength;
            runChainedBands (left + offset, stereoInput ? right + offset : nullptr, subBlockLength, stereoInput, 0);
        }
    }
    else
    {
        deinterleaveFrames (chainFrames, left, stereoInput ? right : nullptr, m);
        storeChainedStates (chain, bands, chainBands, chainBandCount, stereoInput);
    }
    chainBandCount = 0;
    return m;
}

void QuirnProcessor::mixAfterStages (BandState& b, int m, bool stereoInput, int pos)
{
    const auto [leftLane, rightLane] = chainLanesOf (b.stereoMode, stereoInput);
    for (int j = 0; j < m; ++j)
    {
        const float e = interpolateCoefficients (b, pos + j);
        for (int lane = 0; lane < 2; ++lane)
        {
            const float x = fadeDryFrames[2 * j + lane], y = chainFrames[2 * j + lane];
            if (lane == 0 ? leftLane : rightLane)
                chainFrames[2 * j + lane] = x + (y - x) * e;
        }
    }
}

} // namespace quirn

#pragma once

#include "equalizer/engine/CascadeStage.h"
#include "equalizer/engine/StageLanes.h"

#include <cstdint>
#include <initializer_list>

namespace quirn
{

// Biquad stages of several bands in series, laid out for the SIMD kernels: for every
// stage the coefficients and states of both channels side by side, stage after stage,
// so that one load gives a stage's channel pair, or those of two or four neighbouring stages.
//
// A stage may also move across the frames it runs over, at the ramp position
// r = (rampOrigin + frame) x rampScale of each frame: its coefficients glide as
// c + delta r, its output may be mixed with its input as x + (y - x) e with the smoothstep
// e of wetStart + wetChange r, and its input frames may be copied to a tap.
// The ways a stage can move, as bits.
// stageCells: the chain runs over whole grid cells from a cell start, each stage gliding as
// its entries in the chain's CellGlides say, cell by cell; it neither mixes nor taps then.
enum StageMotion : int
{
    stageGlides = 1,
    stageMixes = 2,
    stageTapped = 4,
    stageCells = 8
};

// The glides of a chain's stages over consecutive grid cells, known before the run: for each
// cell and stage, the stage's coefficients at r = 0 of that cell and their change per unit of
// r, for both channels, laid out cell by cell as a StageChain lays out its stages. Stages past
// the chain's last, up to a whole quad, pass through.
struct CellGlides
{
    static constexpr int maxCells = 16;
    static constexpr int maxStages = 32;
    static constexpr int capacity = maxCells * maxStages;
    // The longest cell a run over cells takes.
    static constexpr int maxLength = 32;

    struct Cell
    {
        alignas (64) double b0[maxStages][2];
        alignas (64) double b1[maxStages][2];
        alignas (64) double b2[maxStages][2];
        alignas (64) double a1[maxStages][2];
        alignas (64) double a2[maxStages][2];
        alignas (64) double db0[maxStages][2];
        alignas (64) double db1[maxStages][2];
        alignas (64) double db2[maxStages][2];
        alignas (64) double da1[maxStages][2];
        alignas (64) double da2[maxStages][2];
    };

    Cell byCell[maxCells];
    int cells = 0;
};

struct StageChain
{
    // Sixteen bands of eight sections, plus room for the padding stages of a kernel.
    static constexpr int capacity = 16 * CoefficientSet::maxSections + 3;

    alignas (64) double b0[capacity][2];
    alignas (64) double b1[capacity][2];
    alignas (64) double b2[capacity][2];
    alignas (64) double a1[capacity][2];
    alignas (64) double a2[capacity][2];
    alignas (64) double state1[capacity][2];
    alignas (64) double state2[capacity][2];
    // Change of each coefficient per unit of r; zero for a stage that does not glide.
    alignas (64) double db0[capacity][2];
    alignas (64) double db1[capacity][2];
    alignas (64) double db2[capacity][2];
    alignas (64) double da1[capacity][2];
    alignas (64) double da2[capacity][2];
    // Enable fade of a mixed stage, in single precision like the band's own fade.
    alignas (64) float wetStart[capacity][2];
    alignas (64) float wetChange[capacity][2];
    // All bits set in the lanes whose output is mixed with the input, zero elsewhere.
    alignas (64) std::int32_t mixLanes[capacity][2];
    // Receives the stage's input as stereo float pairs, tapStrides floats apart; none when null.
    float* taps[capacity];
    int tapStrides[capacity];
    // Which motions (StageMotion bits) the stage has; a kernel chunk pays only for its stages'.
    int motion[capacity];
    int count = 0;
    // The glides of a run over whole cells (stageCells); none otherwise.
    const CellGlides* cellGlides = nullptr;
    // The ramp position of frame 0, in frames, and the scale to r (a power of two, so
    // that every position is exact).
    double rampOrigin = 1.0;
    double rampScale = 1.0 / 32.0;
};

// The chain is laid out and rewritten for many grid cells, so its writers and the store of
// the states are inline: a band's stages are written without a call per stage.

// Appends a stage that neither mixes nor taps; the caller sets its states (setStageStates)
// and coefficients (setSteadyStage or setGlidingStage). Returns its index.
inline int appendBareStage (StageChain& chain)
{
    const int index = chain.count++;
    stageLanes::storePair (chain.wetStart[index], 1.0f, 1.0f);
    stageLanes::storePair (chain.wetChange[index], 0.0f, 0.0f);
    stageLanes::storePair (chain.mixLanes[index], 0, 0);
    chain.taps[index] = nullptr;
    chain.tapStrides[index] = 2;
    chain.motion[index] = 0;
    return index;
}

// Sets the states of stage index to those of stage in the lanes flagged, zero in the others.
inline void setStageStates (StageChain& chain, int index, const CascadeStage& stage, bool left, bool right)
{
    // Most stages filter both lanes: their states move as pairs.
    if (left && right)
    {
        _mm_storeu_pd (chain.state1[index], _mm_loadu_pd (stage.state1));
        _mm_storeu_pd (chain.state2[index], _mm_loadu_pd (stage.state2));
        return;
    }
    stageLanes::storePair (chain.state1[index], left ? stage.state1[0] : 0.0, right ? stage.state1[1] : 0.0);
    stageLanes::storePair (chain.state2[index], left ? stage.state2[0] : 0.0, right ? stage.state2[1] : 0.0);
}

// Makes stage index steady on coefficients in the lanes flagged; the others pass unchanged.
inline void setSteadyStage (StageChain& chain, int index, const BiquadSection& coefficients, bool left, bool right)
{
    const BiquadSection identity;
    stageLanes::setStarts (chain, index, left ? coefficients : identity, right ? coefficients : identity);
    for (auto* change : { chain.db0, chain.db1, chain.db2, chain.da1, chain.da2 })
        stageLanes::storePair (change[index], 0.0, 0.0);
    chain.motion[index] &= ~stageGlides;
}

// Makes stage index glide from `from` at r = 0 to `to` at r = 1 in the lanes flagged, each as
// from + (to - from) r; the others pass unchanged.
inline void setGlidingStage (StageChain& chain, int index, const BiquadSection& from, const BiquadSection& to,
                             bool left, bool right)
{
    stageLanes::setGlide (chain, index, from, to, left, right);
    chain.motion[index] |= stageGlides;
}

// Appends a steady stage; a channel whose flag is false passes unchanged (identity
// coefficients and zero states for that channel).
inline void appendStage (StageChain& chain, const CascadeStage& stage, bool left, bool right)
{
    const int index = appendBareStage (chain);
    setStageStates (chain, index, stage, left, right);
    setSteadyStage (chain, index, stage.coefficients, left, right);
}

// Appends a stage whose coefficients glide from `from` at r = 0 to `to` at r = 1 in the
// channels flagged, each as from + (to - from) r; the stage's own coefficients are not read.
inline void appendGlidingStage (StageChain& chain, const CascadeStage& stage, const BiquadSection& from,
                                const BiquadSection& to, bool left, bool right)
{
    const int index = appendBareStage (chain);
    setStageStates (chain, index, stage, left, right);
    setGlidingStage (chain, index, from, to, left, right);
}

// Appends a pass-through stage with zero states.
void appendIdentityStage (StageChain& chain);

// Mixes the output of stage index with its input in the channels flagged, by the smoothstep
// of wetStart + wetChange r.
void mixStage (StageChain& chain, int index, float wetStart, float wetChange, bool left, bool right);

// Copies the last stage's input to frames: frame j's left and right at frames[j x stride]
// and the float after it.
inline void tapLastStage (StageChain& chain, float* frames, int stride = 2)
{
    chain.taps[chain.count - 1] = frames;
    chain.tapStrides[chain.count - 1] = stride;
    chain.motion[chain.count - 1] |= stageTapped;
}

// Places frame 0 of the next run at position (0-based) in a ramp of length frames: r of
// frame j is (position + j + 1) / length. length must be a power of two.
void setRampPosition (StageChain& chain, int position, int length);

// Prepares glides for a chain of stages over cells (as many as cellGlidesFit allows): the
// stages past its last pass through.
void beginCellGlides (CellGlides& glides, int cells, int stages);

// Whether cells of a chain of stages fit one CellGlides.
bool cellGlidesFit (int cells, int stages);

// Sets stage's entry in cell: its coefficients glide from `from` at r = 0 to `to` at r = 1 in
// the channels flagged, each as from + (to - from) r; the others pass unchanged. Inline, as it
// runs for every stage of every cell.
inline void setCellGlide (CellGlides& glides, int cell, int stage, const BiquadSection& from, const BiquadSection& to,
                          bool left, bool right)
{
    stageLanes::setGlide (glides.byCell[cell], stage, from, to, left, right);
}

// The coefficients stage's entry in cell starts from in lane (0 left, 1 right).
BiquadSection cellGlideStart (const CellGlides& glides, int cell, int stage, int lane);

// Lets every stage of the chain glide cell by cell as glides say over its next run, which
// starts at a cell start and covers glides.cells whole cells of length frames (a power of two
// up to CellGlides::maxLength).
void glideByCells (StageChain& chain, const CellGlides& glides, int length);

// Copies the states of chain stage index back into stage for the channels flagged.
inline void storeStageStates (const StageChain& chain, int index, CascadeStage& stage, bool left, bool right)
{
    if (left && right)
    {
        _mm_storeu_pd (stage.state1, _mm_loadu_pd (chain.state1[index]));
        _mm_storeu_pd (stage.state2, _mm_loadu_pd (chain.state2[index]));
        return;
    }
    for (int lane = 0; lane < 2; ++lane)
    {
        if (stageLanes::laneFlagged (lane, left, right))
        {
            stage.state1[lane] = chain.state1[index][lane];
            stage.state2[lane] = chain.state2[index][lane];
        }
    }
}

} // namespace quirn

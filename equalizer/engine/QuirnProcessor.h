#pragma once

#include "BandParameters.h"
#include "BandDynamics.h"
#include "BellBatch.h"
#include "ChainLayout.h"
#include "ShelfBatch.h"
#include "BandState.h"
#include "CoefficientSet.h"
#include "DetectorBank.h"
#include "GlideExponentials.h"
#include "ListenFilter.h"
#include "OutputGain.h"
#include "StageChain.h"
#include "Svf.h"
#include "framework/processor/KalvoProcessor.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

namespace quirn
{
/** The sixteen-band equalizer on the framework's processor base. */
class QuirnProcessor final : public kalvo::KalvoProcessor
{
public:
    /** Builds the parameters and presets, then finds every band's parameter objects. */
    QuirnProcessor();
    ~QuirnProcessor() override;

    /** The editor window the host embeds. */
    juce::AudioProcessorEditor* createEditor() override;
    /** Restores a state block saved by getStateInformation. */
    void setStateInformation (const void* data, int sizeInBytes) override;
    /** How long the bands ring on after the input stops, at most 10 s; any thread. */
    double getTailLengthSeconds() const override;
    /** Seconds the slowest section of a set takes to decay by 60 dB (10 for an unstable one). */
    static double decayTime (double sampleRate, const CoefficientSet& set);

    /** Length of the grid cell on which every band is updated. */
    static constexpr int subBlockLength = 32;

    /** Per band, the outgoing state while a change of its stereo placement is crossfaded. */
    std::unique_ptr<BandState[]> outgoingBands { std::make_unique<BandState[]> (numBands) };
    /** Per band, progress 0..1 of the running placement crossfade; 1 = none. */
    float crossfadeProgress[numBands] { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                        1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    /** Per band, crossfadeProgress at the start of the current grid cell. */
    float crossfadeBase[numBands] { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    /** The cell's input, processed by the outgoing state during a placement crossfade. */
    float crossfadeScratch[2][subBlockLength] {};
    /** The framework's restart flag, taken at the start of each block and kept until a block
        with samples has restarted the bands. */
    bool restartSubBlocks = false;
    /** Position 0..31 inside the current grid cell, kept across host blocks. */
    int subBlockPosition = 0;

    /** The parameter objects of each band, by slot 0 to 15. */
    std::array<BandParameters, numBands> bandParameters;
    /** The live filter state of each band (audio thread). */
    std::array<BandState, numBands> bands;
    /** Per band, the dynamic gain offset in dB of the last update (written by the audio thread). */
    std::array<std::atomic<float>, numBands> dynamicGainDb;
    /** The output gain in dB. */
    juce::AudioParameterFloat* outputParameter = nullptr;
    /** The scale in percent of every band's gain; the editors scale gains and nodes by it. */
    juce::AudioParameterFloat* gainScaleParameter = nullptr;
    /** The automatic gain compensation switch. */
    juce::AudioParameterBool* autoGainParameter = nullptr;
    /** The current automatic gain in dB. */
    std::atomic<float> autoGainDb { 0.0f };
    /** The sample rate of the last prepare. */
    double currentSampleRate = 44100.0;
    /** The display's note grid switch, kept while the editor is closed; not saved. */
    bool showNoteGrid = false;
    /** The band (0 to 15) being listened to, -1 = none; written by the display. */
    std::atomic<int> soloBand { -1 };
    /** dryScratch holds this block's unprocessed input. */
    bool dryCaptured = false;
    /** soloBand as this block read it, once, before the bands: capture and listening agree. */
    int blockSoloBand = -1;
    /** Two channels of the maximum block size, for band listening. */
    juce::AudioBuffer<float> dryScratch;

    /** The band's design (slot 0 to 15) from its current parameters: gain scaled by "gainScale",
        plus dynamicGainDb when includeDynamicGain, frequency capped at maximumFrequency; "on" and
        "byp" are not read. Unity for a slot out of range. Safe on any thread. */
    CoefficientSet designBandFromParameters (int band, double designSampleRate, bool includeDynamicGain,
                                             double maximumFrequency) const noexcept;

    /** The equalizer's K-weighted average gain in dB over the bands that are on, as auto gain
        compensates it; on a mono input Side bands are left out. Safe on any thread. */
    float estimateAutoGain (double estimateSampleRate, bool monoInput) const;

    /** Number of values in the auto gain signature: eight per band, the gain scale, the
        sample rate and the channel layout. */
    static constexpr int autoGainSignatureSize = 8 * numBands + 3;
    /** The inputs of the last auto gain estimate; -1e9 each while none holds. */
    std::array<float, autoGainSignatureSize> autoGainSignature {};
    /** The linear output gain: "output" plus the auto gain, ramped over 80 ms. */
    OutputGainSmoother outputGain { 1.0f };
    /** The target of outputGain for the last total of "output" and auto gain in dB. */
    FloatMemo outputGainLinear;
    /** The band-listen filter. */
    Svf listenFilter;
    /** 0..1, how much of the output the listen filter's output replaces. */
    float listenMix = 0.0f;
    /** The band the listen filter was last designed for, -1 = none. */
    int listenedBand = -1;
    /** The filter mode of the last listen design, plus 8 when fed by the dry input; -1 = none. */
    int listenedMode = -1;
    /** The listen filter takes the unprocessed input. */
    bool listenDryInput = false;
    /** The handover from the filter of the band or mode listened to before. */
    ListenSwitch listenSwitch;

private:
    void prepareEffect (double sampleRate, int maximumBlockSize) override;
    void processEffect (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>* sidechain) override;
    void resetEffect() override;

    // A band's settings as its parameters give them now: gain scaled by gainScale ("gainScale"
    // in percent, read once for all bands), the dynamic range as set, and the detector's settings.
    struct BandTargets
    {
        bool on = false;
        int type = 0, slope = 1, bellSlope = 0, placement = 0;
        float frequency = 1000.0f, gain = 0.0f, q = 1.0f, dynamicRange = 0.0f, gainScale = 100.0f;
        float thresholdDb = -30.0f;
        int ratioIndex = 1, mode = 0;
        float attack = 0.0f, release = 0.0f;
    };
    BandTargets readBandTargets (int band, float gainScale) const;
    // Every band's targets for this block, read at its first cell start that needs them: the
    // settings hold within a block, as the host sets them between blocks. Sets gainLanes from them.
    const BandTargets* blockTargets();
    // What blockTargets read, which holds while blockTargetsValid (cleared at each block).
    BandTargets blockTargetsRead[numBands];
    bool blockTargetsValid = false;
    // The design a band asks for at a grid cell start, and whether it replaces the structure.
    struct BandRedesign
    {
        int type, slope, bellSlope;
        float frequency, gain, q;
        bool structural;
    };
    // Every band's update at a grid cell start, the 12 dB/oct bells and shelves each designed in one batch.
    void updateBands (const BandTargets* targets);
    // The targets a band updates to: while the fade of its last type or slope change, or of
    // its last placement change, runs, it keeps that structure or placement (in updateScratch).
    const BandTargets& targetsAfterFades (int band, const BandTargets& target);
    // updateBands for bands that only glide or stay idle, as runGlidingCells finds them; a
    // batched design that keeps its band's one stage waits in updateScratch.
    void updateGlidingBands (const BandTargets* targets);
    // Designs and installs the new designs updateScratch holds, the batches each in one go.
    void applyRedesigns();
    // applyRedesigns but for the batched designs that keep their band's one stage, which wait.
    void designRedesigns();
    // The batched section that waits for the band, which then no longer waits; null if none.
    const BiquadSection* takeWaitingDesign (int band)
    {
        return std::exchange (updateScratch.waitingDesign[band], nullptr);
    }
    // Installs the batched designs that wait.
    void installBatchedDesigns();
    // What the updates of a cell's bands share, worked out once: enableStep, glideAlpha and
    // the totalGainLimit of the last gain scale.
    struct GlideSteps
    {
        float enableStep, alpha;
        FloatMemo offsetLimit;
    };
    // The update of a band that only glides or stays idle; true when it needs a new design.
    bool glideBand (int band, const BandTargets& target, GlideSteps& steps);
    // The smoothing coefficient of a cell, 1 - exp (-len / (fs 0.025)), worked out once per rate.
    float glideAlpha();
    // The enable fade's step over a cell.
    float enableStep() const;
    // One cell of the band's glide of frequency, gain and Q towards the targets.
    static void glideSmoothedValues (BandState& band, const BandTargets& target, float alpha);
    // Where a band's glide starts, and for a glide whose exponentials come side by side, the
    // exponents of its frequency and Q (0 for one on its target).
    struct GlideStart
    {
        float frequency, gain, quality, frequencyExponent, qualityExponent;
    };
    static GlideStart startOfGlide (const BandState& band, const BandTargets& target);
    // Moves the band's values to the glided frequency f and Q q and its gain one step on.
    static void finishGlide (BandState& band, const BandTargets& target, float alpha, const GlideStart& start, float f,
                             float q);
    // The band's glide of one cell in two halves around its exponentials, which
    // updateGlidingBands takes for all bands side by side in updateScratch.exponentials.
    void beginGlidingBand (int band, const BandTargets& target, float alpha);
    void finishGlidingBand (int band, const BandTargets& target, float alpha);
    // The gain computers of the listed bands (in rising order) side by side, into gainLanes.offsetDb.
    void computeGainOffsets (const int* dynamicBands, int count);
    // Smoothing, enable fade and detector upkeep of one band at a grid cell start, with the
    // dynamic settings it read and whether the update is structural; false when the band is silent.
    // step and alpha are enableStep and glideAlpha.
    bool updateBand (int band, const BandTargets& target, float step, float alpha, bool& structural,
                     DynamicSettings& dynamics);
    // The rest of a live band's update, given its gain computer's offset: true when the band
    // needs the design it describes in redesign.
    bool finishBandUpdate (int band, const BandTargets& target, bool structural, float offsetDb, GlideSteps& steps,
                           BandRedesign& redesign);
    // Publishes the band's dynamic offset; true, with the design in redesign, when the update
    // is structural or moved its values off the current design.
    bool askForDesign (int band, const BandTargets& target, bool structural, BandRedesign& redesign);
    // Installs a band's new design: a structural one crossfades from the old cascade, any
    // other glides from the old coefficients across the cell.
    void applyBandDesign (int band, const BandRedesign& redesign, const BiquadSection* sections, int numSections);
    // Runs one band state over a piece of one grid cell.
    void processBand (BandState& band, int stereoMode, float* left, float* right, int numSamples, bool stereoInput,
                      int position);
    // Moves a gliding band's coefficients to the sample's position in the cell; returns its enable gain.
    float interpolateCoefficients (BandState& band, int sample);
    // Whether updating the band now, to these targets, would change nothing.
    bool bandIsSteady (int band, const BandTargets& target) const;
    bool allBandsSteady (const BandTargets* targets) const;
    // A band fully off: no enable fade, no placement crossfade.
    bool isIdle (int band) const;
    // Whether updating every band now would change something; if not, whether any band filters.
    enum class Steadiness { changing, steady, idle };
    // While every band stays idle, reads only the switches.
    Steadiness bandSteadiness();
    // Whether any band's "on" is set and its "byp" is not.
    bool anyBandSwitchedOn() const;
    // Every band is idle, as the last steadiness check found, and nothing has run since.
    bool bandsIdle = false;
    // Counts the changes of every band's "on" and "byp"; idleSwitchChanges is the count the
    // switches were last read at while the bands were idle.
    std::atomic<std::uint32_t> bandSwitchChanges { 0 };
    std::uint32_t idleSwitchChanges = 0;
    // All bands in order over one piece (QuirnProcessorChain.cpp); bands in a row that the
    // stage chain can run, steady, gliding, fading or dynamic, share one chain.
    void processBands (float* left, float* right, int numSamples, bool stereoInput, int position);
    // Whether the chain can run the band over a piece at position: no crossfade or structural
    // fade in that cell, a placement it routes.
    static bool runsInChain (const BandState& band, int numSamples, bool stereoInput, int position);
    // Runs the bands gathered in chainBands through the chain, then their detectors.
    void runChainedBands (float* left, float* right, int numSamples, bool stereoInput, int position);
    // Lays the chain out for layout: its stages with their taps and mixed lanes, and the detectors they feed.
    void layOutChain (const ChainLayout& layout);
    // Writes what changes from one run of the chain's layout to the next: every stage's states
    // and coefficients and a mixed stage's fade.
    void refreshChain (const ChainLayout& layout);
    // Copies the chain's states back into the bands of layout, then moves their glides to r.
    void storeLayoutStates (const ChainLayout& layout, double r);
    // Whether the band, on these targets, only glides in the chain or stays off: nothing in its
    // update for the next cell depends on the audio or changes its place in the chain.
    bool bandOnlyGlides (int band, const BandTargets& target, bool stereoInput) const;
    // From a cell start, updates the bands cell by cell while every band only glides, then
    // runs those cells through the chain in one pass; returns the samples done (0: none).
    int runGlidingCells (float* left, float* right, int numSamples, bool stereoInput, const BandTargets* targets);
    // A chained band of a gliding run and the chain lanes it filters.
    struct GlidingBand
    {
        int band;
        bool left, right;
    };
    // Takes the glides of the chained bands (in gliding, one per chainBands entry) for a cell
    // into cellGlides and moves them to the cell's end, installing the batched designs that
    // wait on the way.
    void recordCell (int cell, const GlidingBand* gliding);
    // Runs the recorded cells through the chain; returns the samples done.
    int runCellsInChain (float* left, float* right, int cells, bool stereoInput);
    // Runs the recorded cells when the update of the cell after them has already changed the
    // chained bands: each runs with the stage count it was recorded with (counts, one per
    // chainBands entry), and keeps that update's design.
    int runCellsBeforeUpdate (float* left, float* right, int cells, bool stereoInput, const int* counts);
    // The enable fade of a band that ran alone in the chain, over its input in fadeDryFrames.
    void mixAfterStages (BandState& band, int numSamples, bool stereoInput, int position);
    // One band the plain way, with its placement crossfade and the blow-up guard.
    void runBandPiece (int band, float* left, float* right, int numSamples, bool stereoInput, int position);

    // Band listening, auto gain and the output gain (QuirnProcessorOutput.cpp).
    void prepareOutputStages (double newSampleRate);
    void resetOutputStages();
    // Reads soloBand for the block and copies its input into dryScratch while a band is or
    // was just listened to.
    void captureDryInput (const juce::AudioBuffer<float>& buffer);
    // Listening, auto gain and output gain over the block, after the bands.
    void processOutputStages (juce::AudioBuffer<float>& buffer);
    void applySolo (juce::AudioBuffer<float>& buffer);
    // Designs the listen filter for the band, cleared on a switch of band or mode, and hands
    // over from the filter as it was while it is heard.
    void designListenFilter (int band, float fs);
    // Re-estimates the auto gain when its inputs changed; returns the gain to apply in dB.
    float updateAutoGain (bool monoInput);

    // The working arrays of updateBands, kept here so that no grid cell pays for setting them up.
    struct BandUpdateScratch
    {
        DynamicSettings dynamics[numBands];
        BellLanes bells;
        ShelfSettings shelves[numBands];
        BiquadSection sections[numBands];
        // Per band whether it needs a new design, and which.
        bool redesigned[numBands] {};
        BandRedesign redesigns[numBands] {};
        // Per band the batched section that waits to be installed, if any.
        const BiquadSection* waitingDesign[numBands] {};
        // Per band its targets with what a running fade keeps, when targetsAfterFades changed them.
        BandTargets heldTargets[numBands];
        // Per gliding band where its glide starts; its two exponentials in lanes 2 band and 2 band + 1.
        GlideStart glideStarts[numBands];
        GlideExponentials exponentials;
    };
    BandUpdateScratch updateScratch;
    // Every band's gain computer in the lane of its slot, set by blockTargets from the block's
    // targets; each cell gives the dynamic bands' envelopes.
    DynamicGainLanes gainLanes;
    // glideAlpha for the exponent of the last rate.
    FloatMemo glideAlphaOfExponent;

    // Longest run of steady grid cells processed in one go.
    static constexpr int maxSteadyRun = 16 * subBlockLength;
    StageChain chain;
    int chainBands[numBands] {};
    int chainBandCount = 0;
    bool chainOnMidSide = false;  // the chained bands run on (mid, side) frames
    // The layout of the chain's last run of runChainedBands, which it still holds while chainKept:
    // whatever else lays the chain out clears chainKept.
    ChainLayout chainLayout;
    bool chainKept = false;
    alignas (32) float chainFrames[2 * maxSteadyRun] {};
    // The input of a band whose fade mixes after all its stages.
    float fadeDryFrames[2 * subBlockLength] {};
    // The detectors of the chained dynamic bands, fed by the chain's taps.
    DetectorBank detectorBank;
    // The glides of the cells run in one pass, and per cell and chained stage the band's own
    // coefficients at the cell's end and per chained band whether it glides, to run them again
    // one by one (the glides hold where each starts).
    CellGlides cellGlides;
    BiquadSection cellTo[CellGlides::capacity];
    bool cellInterpolating[maxSteadyRun / subBlockLength][numBands] {};
    // A chained band's design as an update left it, held while the cells before that update run.
    struct HeldDesign
    {
        BiquadSection coefficients[CoefficientSet::maxSections], from[CoefficientSet::maxSections],
            to[CoefficientSet::maxSections];
        int count = 0;
        bool interpolating = false;
    };
    HeldDesign heldDesigns[numBands];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuirnProcessor)
};
}

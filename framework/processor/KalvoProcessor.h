#pragma once

#include "ABCompare.h"
#include "AnalyzerFifo.h"
#include "DryDelayLine.h"
#include "LevelMatch.h"
#include "LevelMeterSource.h"
#include "framework/presets/FactoryPreset.h"
#include "framework/presets/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <set>
#include <vector>

namespace kalvo
{
/** Optional buses of a product; both off by default. */
struct BusOptions
{
    /** Adds a second, initially disabled, stereo input "Sidechain". */
    bool sidechain = false;
    /** Accepts a mono main input under a stereo main output. */
    bool monoInputToStereo = false;
};

/** The framework's processor base: bus layout, parameter state with undo, the clickless "bypass"
    parameter, Delta, loudness Match, the latency-aligned dry copy, de-clicking, meters, analyzer
    feeds, host state and A/B compare around the product's effect, which a product adds by
    implementing the hooks below. */
class KalvoProcessor : public juce::AudioProcessor,
                       public juce::AudioProcessorListener
{
public:
    /** Optional buses of a product (also reachable as KalvoProcessor::BusOptions). */
    using BusOptions = kalvo::BusOptions;

    /** Adds "bypass" behind the product's parameters and builds the whole framework state;
        productName is the product's short name. */
    KalvoProcessor (juce::AudioProcessorValueTreeState::ParameterLayout productParameters,
                    const juce::String& productName,
                    std::vector<FactoryPreset> factoryPresets,
                    BusOptions options = {});
    ~KalvoProcessor() override;

    //==============================================================================
    // Product hooks.

    /** Allocates and sizes the effect; called once per prepareToPlay, before resetEffect. */
    virtual void prepareEffect (double sampleRate, int maximumBlockSize) = 0;
    /** Processes the main buffer in place unless fully bypassed; sidechain is null without an active sidechain. */
    virtual void processEffect (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>* sidechain) = 0;
    /** Clears the effect's memories: after prepare, on a host reset and after a gap in the audio. */
    virtual void resetEffect() {}
    /** After each processEffect: return true after writing the product's own dry signal into dry. */
    virtual bool provideDrySignal (juce::AudioBuffer<float>& dry, int numChannels, int numSamples);
    /** Called instead of processEffect while fully bypassed, on the dry output. */
    virtual void processEffectBypassed (juce::AudioBuffer<float>& buffer);
    /** Brings a saved state of version fromVersion one version forward. */
    virtual void upgradeState (juce::ValueTree& state, int fromVersion);
    /** The effect's latency in samples; below 0 means the framework does no latency handling. */
    virtual int getEffectLatency() const { return -1; }

    //==============================================================================
    // juce::AudioProcessor.

    /** "Corvel Equalizer". */
    const juce::String getName() const override;
    /** Sizes the buffers and the dry delay, prepares Match and the feeds, then the effect. */
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    /** Marks the processor unprepared; the buffers stay allocated. */
    void releaseResources() override;
    /** The whole signal path around the effect. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    /** The reported latency in seconds, 0 while the sample rate is unknown. */
    double getTailLengthSeconds() const override;
    /** No MIDI input. */
    bool acceptsMidi() const override { return false; }
    /** No MIDI output. */
    bool producesMidi() const override { return false; }
    /** Asks the next block to clear the dry delay and the effect; safe from any thread. */
    void reset() override;
    /** The "bypass" parameter, so that the host's bypass switch is this one. */
    juce::AudioProcessorParameter* getBypassParameter() const override;
    /** Always true; the product creates the editor. */
    bool hasEditor() const override { return true; }
    /** One program. */
    int getNumPrograms() override { return 1; }
    /** Always 0. */
    int getCurrentProgram() override { return 0; }
    /** Does nothing. */
    void setCurrentProgram (int) override {}
    /** "Default" (a host validator refuses an unnamed program). */
    const juce::String getProgramName (int) override { return "Default"; }
    /** Does nothing. */
    void changeProgramName (int, const juce::String&) override {}
    /** The parameter tree with the version, the writer's version and the inactive A/B slot. */
    void getStateInformation (juce::MemoryBlock& destData) override;
    /** Loads a block written by getStateInformation (of this or an older version) and clears the undo
        history, whose steps belong to the replaced setting; anything else is ignored. */
    void setStateInformation (const void* data, int sizeInBytes) override;
    /** Main output mono or stereo, main input equal (or mono under stereo when allowed), sidechain off, mono or stereo. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // juce::AudioProcessorListener (the processor listens to its own parameters).

    /** Records a change made inside a gesture of the plug-in for undo and refreshes the reported latency. */
    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override;
    /** Does nothing. */
    void audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails&) override {}
    /** Opens or joins an undo transaction for the gesture. */
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex) override;
    /** Closes the gesture. */
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex) override;

    //==============================================================================
    /** The editor's scale factor stored in the state, 1.0 when absent. */
    float getUiScale() const;
    /** Stores the editor's scale factor (not an undo step). */
    void setUiScale (float scale);
    /** Reads a property of the live tree's root ("presetName", "eqDisplayRange"...), fallback when absent. */
    juce::var getStateProperty (const juce::Identifier& name, const juce::var& fallback = {}) const;
    /** Writes a property of the live tree's root without undo, safely against the host's state requests. */
    void setStateProperty (const juce::Identifier& name, const juce::var& value);
    /** Undoes the last transaction (message thread), safely against the host's state requests. */
    bool undo();
    /** Redoes the last undone transaction (message thread), safely against the host's state requests. */
    bool redo();

    /** Serialises getStateInformation with the writes of the live tree made outside the parameter
        state (parameter changes recorded by this processor, root properties, undo and redo).
        Held by undo and redo while they move parameters, whose change reaches this processor's
        own listener on the same thread; hold it nowhere else while changing a parameter. */
    juce::CriticalSection stateLock;

    /** Alt-click on Bypass: bypass and Match on together, or both back; returns whether matched bypass is now on. */
    bool toggleMatchedBypass();
    /** The gain Match applies to the effect, in dB. */
    float getMatchGainDb() const noexcept { return levelMatch.getGainDb(); }

    //==============================================================================
    // Members in construction order.

    /** Undo history of all parameter edits: 30000 units, at least the last 30 transactions. */
    juce::UndoManager undoManager;

protected:
    /** Parameter indices whose change gesture is open on the message thread. */
    std::set<int> openGestures;

public:
    /** The product's parameters followed by "bypass". Its own undo manager is null, so that JUCE's
        background flush never records host automation: named commands use NamedCommand. */
    juce::AudioProcessorValueTreeState parameters;
    /** The clickless bypass switch; on when its value is at least 0.5. */
    juce::AudioParameterBool* bypassParameter = nullptr;

protected:
    /** A mono main input may feed a stereo main output. */
    const bool allowMonoToStereo;

public:
    /** Factory and user presets, favourites, default and Init. */
    PresetManager presetManager;
    /** The A/B slots. */
    ABCompare abCompare;
    /** Block statistics of the output. */
    LevelMeterSource outputMeter;
    /** Mono feed of the signal before the effect. */
    AnalyzerFifo inputFifo;
    /** Mono feed of the signal after the effect. */
    AnalyzerFifo outputFifo;

private:
    juce::AudioBuffer<float> dryBuffer;
    juce::AudioBuffer<float> providedDryBuffer;
    juce::AudioBuffer<float> sidechainCopy;
    /** The current block's main and sidechain channels when they are not the host's buffer as a whole. */
    juce::AudioBuffer<float> mainView, sidechainView;
    DryDelayLine dryDelay;
    /** The current block's dry copy: dryBuffer or a view of the dry delay's ring. */
    const juce::AudioBuffer<float>* dryCopy = &dryBuffer;
    int delayFadeSamples = 441;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> bypassMix { 0.0f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> deltaMix { 0.0f };

public:
    /** Delta listening (hear only what the effect adds or removes), set by the editor. */
    std::atomic<bool> deltaEnabled { false };

private:
    LevelMatch levelMatch;

public:
    /** Match listening (the effect levelled to the input's loudness), set by the editor. */
    std::atomic<bool> matchEnabled { false };
    /** Message thread: matched bypass is on; the Match chip clears it when it writes matchEnabled. */
    bool matchedBypassActive = false;

private:
    bool savedMatchEnabled = false;

protected:
    /** Latency in samples the wet signal carries; a product that changes it does so inside processEffect. */
    int effectLatency = 0;
    /** Set during processEffect on the first block after a prepare, reset, gap or bypassed stretch. */
    bool wetRestartPending = true;

private:
    friend class NamedCommand;

    static juce::AudioProcessorValueTreeState::ParameterLayout addBypassParameter (juce::AudioProcessorValueTreeState::ParameterLayout layout);
    static BusesProperties makeBusesProperties (BusOptions options);

    void restartWet (bool snapMix) noexcept;
    void resetDryDelay() noexcept;
    bool isBypassOn() const noexcept;
    void processActivePath (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>* sidechain, int c, int n);
    void processBypassedPath (juce::AudioBuffer<float>& main, int c);
    void mixDryAndWet (juce::AudioBuffer<float>& main, int c, int n) noexcept;
    void applyDelta (juce::AudioBuffer<float>& main, int c, int n) noexcept;
    void applyDeclick (juce::AudioBuffer<float>& main, int n) noexcept;
    void refreshReportedLatency();
    void writeValueToTree (int parameterIndex, juce::UndoManager* undo);
    // The parameter's value in the tree, normalised; its default where the tree holds no number.
    float lastFiniteValue (const juce::RangedAudioParameter& parameter);
    /** The parameters' IDs in parameter order: the product's, then "bypass". */
    juce::StringArray parameterIds() const;

    std::atomic<bool> resetRequested { false };
    /** When the host last asked for a reset: a quick one is judged from the request, not from the
        block that takes it, which may come a long block later. */
    std::atomic<juce::uint32> resetRequestTime { 0 };
    int samplesSinceRestart = 1 << 30;
    int providedDryFadeStart = 0;
    bool snapBypassMix = true;
    int wetHoldoff = 0;
    bool realignActive = false;
    int realignPosition = 0;
    int realignFadeCounter = 0;
    int realignFadeLength = 0;
    int realignHoldAfter = 0;
    float realignStartMix = 0.0f;
    double sampleRate = 44100.0;
    int declickLength = 308;
    int declickPosition = 308;
    bool declickArmed = false;
    float lastOutput[2] {};
    float declickOffset[2] {};
    juce::uint32 lastBlockTime = 0;
    /** How long the last block's audio lasts, in ms: a host that streams long blocks calls that
        much later, which is no gap. */
    juce::uint32 lastBlockMilliseconds = 0;
    juce::int64 expectedPosition = -1;
    std::atomic<bool> prepared { false };
    std::atomic<bool> preparing { false };
    std::atomic<bool> replacingState { false };
    /** While setStateInformation replaces the tree and the slots, the state it is loading, in the
        saved form, and its "AB_COMPARE"; invalid otherwise. Guarded by stateLock. */
    juce::ValueTree treeBeingLoaded, slotsBeingLoaded;
    int namedCommandDepth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KalvoProcessor)
};
}

#include "KalvoProcessor.h"

#include "MillisecondCounter.h"
#include "SanitiseBuffer.h"
#include "ScopedDenormalFlush.h"
#include "Snapshot.h"
#include "StateBlock.h"
#include "StateIdentifiers.h"
#include "StateValues.h"

#include <cmath>
#include <limits>

namespace kalvo
{
namespace
{
constexpr double bypassRampSeconds = 0.03;
constexpr double deltaRampSeconds = 0.02;
constexpr double delayFadeSeconds = 0.01;
constexpr double declickSeconds = 0.007;
constexpr juce::uint32 gapMilliseconds = 250;
constexpr juce::uint32 quickResetMilliseconds = 100;
constexpr int providedDryFadeSamples = 256;
constexpr int sampleClockLimit = 1 << 30;
// A saved state nests four deep (state, A/B, slot, parameter); deeper blocks are not ours.
constexpr int maximumStateDepth = 16;
// Readings of the state a writer makes when A/B switches keep meeting it; then it keeps the last.
constexpr int maximumSaveAttempts = 100;

// The host calls the parameter listener on the audio thread for automation: JUCE's
// isThisTheMessageThread() would lock a mutex that the message thread takes all the time. The
// message thread's ID is read as JUCE's own currentThreadHasLockedMessageManager() reads it.
bool onMessageThread() noexcept
{
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && messageManager->getCurrentMessageThread() == juce::Thread::getCurrentThreadId();
}
}

//==============================================================================
KalvoProcessor::KalvoProcessor (juce::AudioProcessorValueTreeState::ParameterLayout productParameters,
                                const juce::String& productName,
                                std::vector<FactoryPreset> factoryPresets,
                                BusOptions options)
    : AudioProcessor (makeBusesProperties (options)),
      undoManager (30000, 30),
      parameters (*this, nullptr, ids::stateType, addBypassParameter (std::move (productParameters))),
      allowMonoToStereo (options.monoInputToStereo),
      presetManager (parameters, productName, std::move (factoryPresets)),
      abCompare (parameters)
{
    bypassParameter = dynamic_cast<juce::AudioParameterBool*> (parameters.getParameter (ids::bypassId));
    putParametersInOrder (parameters.state, parameterIds());
    addListener (this);
}

KalvoProcessor::~KalvoProcessor()
{
    removeListener (this);
}

juce::AudioProcessorValueTreeState::ParameterLayout
    KalvoProcessor::addBypassParameter (juce::AudioProcessorValueTreeState::ParameterLayout layout)
{
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { ids::bypassId, 1 }, "Bypass", false));
    return layout;
}

juce::AudioProcessor::BusesProperties KalvoProcessor::makeBusesProperties (BusOptions options)
{
    auto buses = BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                  .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    if (options.sidechain)
        buses = buses.withInput ("Sidechain", juce::AudioChannelSet::stereo(), false);
    return buses;
}

//==============================================================================
bool KalvoProcessor::provideDrySignal (juce::AudioBuffer<float>&, int, int) { return false; }
void KalvoProcessor::processEffectBypassed (juce::AudioBuffer<float>&) {}
void KalvoProcessor::upgradeState (juce::ValueTree&, int) {}

const juce::String KalvoProcessor::getName() const { return JucePlugin_Name; }

juce::AudioProcessorParameter* KalvoProcessor::getBypassParameter() const { return bypassParameter; }

double KalvoProcessor::getTailLengthSeconds() const
{
    const auto rate = getSampleRate();
    return rate > 0.0 ? getLatencySamples() / rate : 0.0;
}

void KalvoProcessor::reset()
{
    resetRequestTime.store (readMillisecondCounter(), std::memory_order_relaxed);
    resetRequested.store (true, std::memory_order_release);
}

bool KalvoProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto output = layouts.getMainOutputChannelSet();
    const auto input = layouts.getMainInputChannelSet();
    if (layouts.outputBuses.size() != 1 || layouts.inputBuses.isEmpty() || layouts.inputBuses.size() > 2)
        return false;
    if (output != mono && output != stereo)
        return false;
    if (input != output && ! (allowMonoToStereo && input == mono && output == stereo))
        return false;
    if (layouts.inputBuses.size() == 2)
    {
        const auto sidechain = layouts.getChannelSet (true, 1);
        return sidechain.isDisabled() || sidechain == mono || sidechain == stereo;
    }
    return true;
}

//==============================================================================
void KalvoProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    preparing.store (true);

    const auto c = getMainBusNumOutputChannels();
    const auto scratchLength = juce::jmax (0, maximumBlockSize);
    for (auto* scratch : { &dryBuffer, &providedDryBuffer })
        if (scratch->getNumChannels() != c || scratch->getNumSamples() != scratchLength)
            scratch->setSize (c, scratchLength);
    if (allowMonoToStereo)
        sidechainCopy.setSize (2, scratchLength);

    dryDelay.prepare (c);
    delayFadeSamples = juce::jmax (1, (int) std::lround (newSampleRate * delayFadeSeconds));

    bypassMix.reset ((int) std::floor (newSampleRate * bypassRampSeconds));
    bypassMix.setCurrentAndTargetValue (isBypassOn() ? 0.0f : 1.0f);
    deltaMix.reset ((int) std::floor (newSampleRate * deltaRampSeconds));
    deltaMix.setCurrentAndTargetValue (deltaEnabled.load() ? 1.0f : 0.0f);

    levelMatch.prepare (newSampleRate);

    sampleRate = newSampleRate;
    declickLength = juce::jmax (1, (int) std::lround (newSampleRate * declickSeconds));
    declickArmed = false;
    lastOutput[0] = lastOutput[1] = 0.0f;
    lastBlockTime = 0;
    lastBlockMilliseconds = 0;
    declickPosition = declickLength;
    expectedPosition = -1;

    inputFifo.setSampleRate (newSampleRate);
    outputFifo.setSampleRate (newSampleRate);

    prepareEffect (newSampleRate, maximumBlockSize);

    preparing.store (false);
    prepared.store (true);

    resetEffect();

    resetRequested.exchange (false);
    restartWet (true);
    dryDelay.jumpTo (effectLatency);
}

void KalvoProcessor::releaseResources()
{
    prepared.store (false);
}

//==============================================================================
bool KalvoProcessor::isBypassOn() const noexcept
{
    return bypassParameter != nullptr && bypassParameter->get();
}

void KalvoProcessor::restartWet (bool snapMix) noexcept
{
    wetRestartPending = true;
    wetHoldoff = 0;
    realignActive = false;
    realignFadeCounter = 0;
    snapBypassMix = snapMix;
}

void KalvoProcessor::resetDryDelay() noexcept
{
    dryDelay.reset();
    dryDelay.jumpTo (effectLatency);
}

void KalvoProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const ScopedDenormalFlush flushDenormals;
    const auto n = buffer.getNumSamples();
    const auto bypassOn = isBypassOn();
    const auto now = readMillisecondCounter();

    // A relaxed look first: the locked exchange is paid only when a reset was asked for.
    if (resetRequested.load (std::memory_order_relaxed) && resetRequested.exchange (false, std::memory_order_acquire))
    {
        resetDryDelay();
        resetEffect();
        restartWet (true);
        // A request made while the last block ran counts as quick too.
        const auto sinceLastBlock = (juce::int32) (resetRequestTime.load (std::memory_order_relaxed) - lastBlockTime);
        declickArmed = lastBlockTime != 0 && sinceLastBlock < (juce::int32) quickResetMilliseconds;
    }

    juce::int64 position = -1;
    if (auto* host = getPlayHead())
        if (const auto info = host->getPosition())
            if (info->getIsPlaying())
                if (const auto time = info->getTimeInSamples())
                    position = *time;

    // An offline render takes as long as it takes: time between its blocks is no gap in the audio.
    // Nor is the time the last block's own audio lasts.
    const auto elapsed = now - lastBlockTime;
    const auto pause = elapsed > lastBlockMilliseconds ? elapsed - lastBlockMilliseconds : 0u;
    if (lastBlockTime != 0 && pause > gapMilliseconds && ! isNonRealtime())
    {
        const auto s = (double) pause * 0.001 * sampleRate;
        const auto continuous = position >= 0 && expectedPosition >= 0
                                && std::abs ((double) (position - expectedPosition) - s) <= 0.1 * s + 0.15 * sampleRate;
        resetDryDelay();
        resetEffect();
        restartWet (! continuous);
        if (continuous && ! bypassOn)
            bypassMix.setCurrentAndTargetValue (0.0f);
    }

    for (auto ch = getTotalNumInputChannels(); ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, n);

    // The buses are taken from the buffer itself, so a host buffer with fewer channels than
    // the layout is never read past its end.
    const auto mainChannels = juce::jmin (getMainBusNumOutputChannels(), buffer.getNumChannels());
    if (mainChannels != buffer.getNumChannels())
        mainView.setDataToReferTo (buffer.getArrayOfWritePointers(), mainChannels, n);
    auto& main = mainChannels == buffer.getNumChannels() ? buffer : mainView;
    const juce::AudioBuffer<float>* sidechain = nullptr;
    if (getBusCount (true) > 1 && getBus (true, 1)->isEnabled())
    {
        const auto first = getChannelIndexInProcessBlockBuffer (true, 1, 0);
        const auto count = juce::jmin (getBus (true, 1)->getNumberOfChannels(), buffer.getNumChannels() - first);
        if (count > 0)
        {
            sidechainView.setDataToReferTo (buffer.getArrayOfWritePointers() + first, count, n);
            sidechain = &sidechainView;
        }
    }

    if (getMainBusNumInputChannels() == 1 && main.getNumChannels() == 2)
    {
        if (sidechain != nullptr)
        {
            const auto channels = juce::jmax (2, sidechain->getNumChannels());
            if (sidechainCopy.getNumChannels() < channels || sidechainCopy.getNumSamples() < n)
                sidechainCopy.setSize (channels, n, false, false, true);
            for (int ch = 0; ch < sidechain->getNumChannels(); ++ch)
                sidechainCopy.copyFrom (ch, 0, *sidechain, ch, 0, n);
            sidechainView.setDataToReferTo (sidechainCopy.getArrayOfWritePointers(), sidechain->getNumChannels(), n);
        }
        main.copyFrom (1, 0, main, 0, 0, n);
    }

    if (n > dryBuffer.getNumSamples())
    {
        dryBuffer.setSize (dryBuffer.getNumChannels(), n, false, false, true);
        providedDryBuffer.setSize (providedDryBuffer.getNumChannels(), n, false, false, true);
    }

    // The jump only moves where the dry delay reads, so it may come before the input is written.
    if (snapBypassMix && bypassOn)
        if (const auto latency = getEffectLatency(); latency >= 0)
            dryDelay.jumpTo (latency);

    // The channels with a dry copy are sanitised on their way into the dry delay: one pass.
    const auto c = juce::jmin (dryBuffer.getNumChannels(), main.getNumChannels(), dryDelay.getNumChannels());
    dryCopy = &dryDelay.process (main, dryBuffer, c, n);
    for (int ch = c; ch < main.getNumChannels(); ++ch)
        sanitiseSamples (main.getWritePointer (ch), n);
    if (sidechain != nullptr)
        sanitiseBuffer (sidechainView);

    inputFifo.push (main);

    const auto bypassTarget = bypassOn ? 0.0f : 1.0f;
    if (snapBypassMix)
    {
        snapBypassMix = false;
        bypassMix.setCurrentAndTargetValue (bypassTarget);
    }
    else
    {
        bypassMix.setTargetValue (bypassTarget);
    }

    if (bypassMix.isSmoothing() || bypassMix.getTargetValue() != 0.0f)
        processActivePath (main, sidechain, c, n);
    else
        processBypassedPath (main, c);

    // The common block has neither Delta nor a de-click fade running: no call for either.
    if (deltaEnabled.load (std::memory_order_relaxed) || deltaMix.isSmoothing() || deltaMix.getTargetValue() != 0.0f)
        applyDelta (main, c, n);
    if (declickArmed || declickPosition < declickLength)
        applyDeclick (main, n);

    const auto k = juce::jmin (c, 2);
    if (n >= 1)
    {
        for (int ch = 0; ch < k; ++ch)
            lastOutput[ch] = main.getSample (ch, n - 1);
        // A block lasts well under a millisecond of processing: its start time serves as its end.
        lastBlockTime = now == 0 ? 1 : now;
        // A host may prepare at no rate at all.
        const auto blockMilliseconds = sampleRate > 0.0 ? (double) n * 1000.0 / sampleRate : 0.0;
        lastBlockMilliseconds = blockMilliseconds < 4.0e9 ? (juce::uint32) blockMilliseconds : 4000000000u;
    }
    // A position at the end of the range has no next one: the next block's is then unknown.
    expectedPosition = position >= 0 && position <= std::numeric_limits<juce::int64>::max() - n ? position + n : -1;

    outputMeter.accumulate (main);
    outputFifo.push (main);
}

void KalvoProcessor::processActivePath (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>* sidechain, int c, int n)
{
    const auto restarting = wetRestartPending;
    const auto holdForRestart = restarting && bypassMix.isSmoothing();
    if (holdForRestart)
    {
        wetHoldoff = effectLatency;
        realignActive = true;
        realignPosition = 0;
        realignFadeCounter = 0;
    }

    const auto latencyBefore = effectLatency;
    processEffect (main, sidechain);

    if (effectLatency != latencyBefore)
    {
        if (holdForRestart)
        {
            wetHoldoff = effectLatency;
        }
        else if (realignActive && effectLatency > realignPosition)
        {
            const auto r = effectLatency - realignPosition;
            if (realignFadeCounter > 0)
            {
                realignHoldAfter = juce::jmax (realignHoldAfter, r - realignFadeCounter);
            }
            else if (bypassMix.getCurrentValue() <= 0.0f)
            {
                wetHoldoff = juce::jmax (wetHoldoff, r);
            }
            else
            {
                const auto q = juce::jmax (1, delayFadeSamples / 4);
                const auto length = juce::jlimit (juce::jmin (32, q), q, r);
                realignFadeCounter = realignFadeLength = length;
                realignStartMix = bypassMix.getCurrentValue();
                realignHoldAfter = juce::jmax (0, r - length);
            }
        }
    }

    if (restarting)
    {
        samplesSinceRestart = 0;
        providedDryFadeStart = wetHoldoff;
    }
    wetRestartPending = false;

    if (provideDrySignal (providedDryBuffer, c, n))
    {
        if (dryCopy != &dryBuffer)
        {
            for (int ch = 0; ch < c; ++ch)
                dryBuffer.copyFrom (ch, 0, *dryCopy, ch, 0, n);
            dryCopy = &dryBuffer;
        }
        for (int ch = 0; ch < c; ++ch)
        {
            auto* d = dryBuffer.getWritePointer (ch);
            const auto* provided = providedDryBuffer.getReadPointer (ch);
            for (int i = 0; i < n; ++i)
            {
                const auto t = i + samplesSinceRestart - providedDryFadeStart;
                const auto g = t <= 0 ? 0.0f : juce::jmin ((float) t / (float) providedDryFadeSamples, 1.0f);
                d[i] += (provided[i] - d[i]) * g;
            }
        }
    }
    samplesSinceRestart = (int) juce::jmin ((juce::int64) samplesSinceRestart + n, (juce::int64) sampleClockLimit);

    levelMatch.process (*dryCopy, main, c, n, matchEnabled.load (std::memory_order_relaxed));

    if (bypassMix.isSmoothing() || realignFadeCounter > 0)
        mixDryAndWet (main, c, n);

    if (realignActive)
    {
        realignPosition = juce::jmin (realignPosition + n, DryDelayLine::maximumDelay);
        if (realignPosition >= DryDelayLine::maximumDelay && realignFadeCounter == 0)
            realignActive = false;
    }
}

void KalvoProcessor::mixDryAndWet (juce::AudioBuffer<float>& main, int c, int n) noexcept
{
    const auto bypassTarget = isBypassOn() ? 0.0f : 1.0f;
    for (int i = 0; i < n; ++i)
    {
        float e;
        if (realignFadeCounter > 0)
        {
            const auto k = realignFadeCounter--;
            e = 0.5f * (1.0f + std::cos (juce::MathConstants<float>::pi * (float) (realignFadeLength - k + 1)
                                         / (float) realignFadeLength))
                * realignStartMix;
            if (realignFadeCounter == 0)
            {
                // The wet signal jumped in time: hold it silent, then fade it back in over the bypass ramp.
                wetHoldoff = realignHoldAfter;
                bypassMix.setCurrentAndTargetValue (0.0f);
                bypassMix.setTargetValue (bypassTarget);
            }
        }
        else if (wetHoldoff > 0)
        {
            --wetHoldoff;
            e = 0.0f;
        }
        else
        {
            e = bypassMix.getNextValue();
        }
        for (int ch = 0; ch < c; ++ch)
        {
            auto* out = main.getWritePointer (ch);
            out[i] = (1.0f - e) * dryCopy->getSample (ch, i) + e * out[i];
        }
    }
}

void KalvoProcessor::processBypassedPath (juce::AudioBuffer<float>& main, int c)
{
    if (auto latency = getEffectLatency(); latency >= 0)
    {
        latency = juce::jmin (latency, DryDelayLine::maximumDelay);
        const auto heading = dryDelay.getPendingDelay() >= 0 ? dryDelay.getPendingDelay() : dryDelay.getDelay();
        if (latency != heading)
            dryDelay.setDelay (latency, delayFadeSamples);
    }
    for (int ch = 0; ch < c; ++ch)
        main.copyFrom (ch, 0, *dryCopy, ch, 0, main.getNumSamples());
    processEffectBypassed (main);
    wetRestartPending = true;
    realignActive = false;
    realignFadeCounter = 0;
}

void KalvoProcessor::applyDelta (juce::AudioBuffer<float>& main, int c, int n) noexcept
{
    deltaMix.setTargetValue (deltaEnabled.load (std::memory_order_relaxed) ? 1.0f : 0.0f);
    if (! deltaMix.isSmoothing())
    {
        if (const auto f = deltaMix.getTargetValue(); f > 0.0f)
            for (int ch = 0; ch < c; ++ch)
                main.addFrom (ch, 0, *dryCopy, ch, 0, n, -f);
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        const auto f = deltaMix.getNextValue();
        for (int ch = 0; ch < c; ++ch)
            main.getWritePointer (ch)[i] -= f * dryCopy->getSample (ch, i);
    }
}

void KalvoProcessor::applyDeclick (juce::AudioBuffer<float>& main, int n) noexcept
{
    const auto k = juce::jmin (dryBuffer.getNumChannels(), main.getNumChannels(), 2);
    if (declickArmed && n >= 1)
    {
        for (int ch = 0; ch < k; ++ch)
            declickOffset[ch] = lastOutput[ch] - main.getSample (ch, 0);
        declickPosition = 0;
        declickArmed = false;
    }
    if (declickPosition >= declickLength)
        return;
    const auto end = juce::jmin (declickPosition + n, declickLength);
    for (int ch = 0; ch < k; ++ch)
    {
        auto* out = main.getWritePointer (ch);
        for (int j = declickPosition; j < end; ++j)
            out[j - declickPosition] += 0.5f * (1.0f + std::cos (juce::MathConstants<float>::pi * (float) j / (float) declickLength))
                                        * declickOffset[ch];
    }
    declickPosition = end;
}

//==============================================================================
void KalvoProcessor::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex)
{
    if (! onMessageThread())
        return;
    // The tree may still hold a value from before recent automation: the undo step must
    // return to the value the gesture starts from.
    writeValueToTree (parameterIndex, nullptr);
    if (namedCommandDepth == 0 && (openGestures.empty() || openGestures.count (parameterIndex) > 0))
    {
        openGestures.clear();
        undoManager.beginNewTransaction();
    }
    openGestures.insert (parameterIndex);
}

void KalvoProcessor::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex)
{
    if (onMessageThread())
        openGestures.erase (parameterIndex);
}

void KalvoProcessor::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float)
{
    if (! onMessageThread())
        return;
    // Changes outside a gesture of the plug-in reach the tree at once but are not undo steps.
    writeValueToTree (parameterIndex, openGestures.count (parameterIndex) > 0 ? &undoManager : nullptr);
    refreshReportedLatency();
}

void KalvoProcessor::writeValueToTree (int parameterIndex, juce::UndoManager* undo)
{
    // While the state is replaced the parameter state holds its own lock and moves the
    // parameters to the new tree: taking stateLock here could deadlock with getStateInformation.
    if (replacingState.load())
        return;
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (getParameters()[parameterIndex]);
    if (parameter == nullptr)
        return;
    // A value that is no number (a host may send one) never reaches the tree, where it would
    // differ from itself and echo between tree and parameter for ever: the parameter returns
    // to its last number instead.
    if (! std::isfinite (parameter->getValue()))
    {
        parameter->setValueNotifyingHost (lastFiniteValue (*parameter));
        return;
    }
    // The parameter's own real value, exactly as the parameter state holds it, so that
    // writing it does not move the parameter again.
    const juce::var value (parameter->convertFrom0to1 (parameter->getValue()));
    // Reading the tree needs the lock too: a host thread saving the state writes into it.
    const juce::ScopedLock sl (stateLock);
    auto child = parameters.state.getChildWithProperty (ids::idProperty, parameter->paramID);
    if (child.isValid() && child[ids::valueProperty] != value)
        child.setProperty (ids::valueProperty, value, undo);
}

juce::StringArray KalvoProcessor::parameterIds() const
{
    juce::StringArray order;
    for (auto* p : getParameters())
        if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p))
            order.add (parameter->paramID);
    return order;
}

float KalvoProcessor::lastFiniteValue (const juce::RangedAudioParameter& parameter)
{
    const juce::ScopedLock sl (stateLock);
    const auto stored = static_cast<float> (
        parameters.state.getChildWithProperty (ids::idProperty, parameter.paramID)[ids::valueProperty]);
    return std::isfinite (stored) ? parameter.convertTo0to1 (stored) : parameter.getDefaultValue();
}

void KalvoProcessor::refreshReportedLatency()
{
    if (! prepared.load() || preparing.load())
        return;
    const auto latency = getEffectLatency();
    if (latency >= 0 && latency != getLatencySamples())
        setLatencySamples (latency);
}

//==============================================================================
void KalvoProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Automation that brought a value that is no number is undone before the values are
    // copied: a saved state holds numbers only.
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ! std::isfinite (ranged->getValue()))
            ranged->setValueNotifyingHost (lastFiniteValue (*ranged));
    // The values, the slots and a running A/B switch are read in one phase of the switches, so
    // that a switch under way is saved as done and neither slot's setting is lost to it. They are
    // read under stateLock, which undo and redo hold while they move both; a state being loaded
    // is saved as loaded.
    juce::ValueTree state, slots, applying;
    for (int attempt = 0; attempt < maximumSaveAttempts; ++attempt)
    {
        const auto phase = abCompare.getSwitchPhase();
        {
            const juce::ScopedLock sl (stateLock);
            const bool loading = treeBeingLoaded.isValid();
            state = loading ? treeBeingLoaded.createCopy() : parameters.copyState();
            slots = loading ? slotsBeingLoaded.createCopy() : abCompare.createSavedState();
            applying = loading ? juce::ValueTree() : abCompare.getSettingBeingApplied();
        }
        if (abCompare.getSwitchPhase() == phase)
            break;
        juce::Thread::yield();
    }
    if (applying.isValid())
        writeSnapshotValues (parameters, applying, state);
    state.appendChild (slots, nullptr);
    state.setProperty (ids::stateVersionProperty, ids::currentStateVersion, nullptr);
    state.setProperty (ids::savedByProperty, ids::pluginVersion, nullptr);
    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void KalvoProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readStateBlock (data, sizeInBytes, maximumStateDepth);
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType().toString()))
        return;
    auto tree = juce::ValueTree::fromXml (*xml);
    keepFirstOfEachProperty (tree);

    const auto version = readClampedInt (tree.getProperty (ids::stateVersionProperty), 0, ids::currentStateVersion, 0);
    for (auto from = version; from < ids::currentStateVersion; ++from)
        upgradeState (tree, from);

    for (auto* p : getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (parameter == nullptr)
            continue;
        const auto defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
        const auto& range = parameter->getNormalisableRange();
        bool found = false;
        std::vector<juce::ValueTree> strays;
        // Stored values are brought into range here: a damaged block must not put NaN or an
        // unrepresentable number into a parameter.
        for (auto child : tree)
        {
            if (child.getProperty (ids::idProperty).toString() != parameter->paramID)
                continue;
            // JUCE's parameter state reads a value from any child carrying the ID, whatever its type.
            if (found || ! child.hasType (ids::paramType))
            {
                strays.push_back (child);
                continue;
            }
            found = true;
            child.setProperty (ids::valueProperty,
                               readClampedFloat (child.getProperty (ids::valueProperty), range.start, range.end, defaultValue),
                               nullptr);
        }
        // Only the first PARAM of an ID counts, as everywhere else the tree is read; a later
        // copy, or another element with the ID, would leave the saved state saying something
        // other than the parameter.
        for (const auto& stray : strays)
            tree.removeChild (stray, nullptr);
        if (! found)
        {
            juce::ValueTree child (ids::paramType);
            child.setProperty (ids::idProperty, parameter->paramID, nullptr);
            child.setProperty (ids::valueProperty, defaultValue, nullptr);
            tree.appendChild (child, nullptr);
        }
    }

    tree.removeProperty (ids::stateVersionProperty, nullptr);
    tree.removeProperty (ids::savedByProperty, nullptr);
    // Every A/B child leaves the live tree: a stray second one would be saved beside the
    // fresh one and read back in its place.
    const auto abState = tree.getChildWithName (ids::abCompareType);
    for (auto child = tree.getChildWithName (ids::abCompareType); child.isValid(); child = tree.getChildWithName (ids::abCompareType))
        tree.removeChild (child, nullptr);

    putParametersInOrder (tree, parameterIds());

    {
        // A host thread that saves while the parameters and the slots change saves this state.
        const juce::ScopedLock sl (stateLock);
        treeBeingLoaded = tree.createCopy();
        slotsBeingLoaded = ABCompare::savedStateAfterRestoring (abState);
    }
    // Not under stateLock: replacing the tree notifies the parameters.
    replacingState.store (true);
    parameters.replaceState (tree);
    replacingState.store (false);
    abCompare.restore (abState);
    const juce::ScopedLock sl (stateLock);
    // The history's steps hold the replaced tree: undoing them would move no parameter.
    undoManager.clearUndoHistory();
    treeBeingLoaded = slotsBeingLoaded = juce::ValueTree();
}

//==============================================================================
float KalvoProcessor::getUiScale() const
{
    return readClampedFloat (getStateProperty (ids::uiScaleProperty),
                             std::numeric_limits<float>::min(), std::numeric_limits<float>::max(), 1.0f);
}

void KalvoProcessor::setUiScale (float scale)
{
    setStateProperty (ids::uiScaleProperty, scale);
}

bool KalvoProcessor::undo()
{
    // Undo writes the live tree, which a host thread may be saving at the same time.
    const juce::ScopedLock sl (stateLock);
    return undoManager.undo();
}

bool KalvoProcessor::redo()
{
    const juce::ScopedLock sl (stateLock);
    return undoManager.redo();
}

juce::var KalvoProcessor::getStateProperty (const juce::Identifier& name, const juce::var& fallback) const
{
    const juce::ScopedLock sl (stateLock);
    return parameters.state.getProperty (name, fallback);
}

void KalvoProcessor::setStateProperty (const juce::Identifier& name, const juce::var& value)
{
    const juce::ScopedLock sl (stateLock);
    parameters.state.setProperty (name, value, nullptr);
}

bool KalvoProcessor::toggleMatchedBypass()
{
    float bypassValue;
    if (! matchedBypassActive)
    {
        savedMatchEnabled = matchEnabled.load();
        matchedBypassActive = true;
        matchEnabled.store (true);
        bypassValue = 1.0f;
    }
    else
    {
        matchedBypassActive = false;
        matchEnabled.store (savedMatchEnabled);
        bypassValue = 0.0f;
    }
    if (bypassParameter != nullptr)
    {
        bypassParameter->beginChangeGesture();
        bypassParameter->setValueNotifyingHost (bypassValue);
        bypassParameter->endChangeGesture();
    }
    return matchedBypassActive;
}
}

#include "equalizer/engine/QuirnProcessor.h"

#include "equalizer/engine/AutoGainEstimate.h"
#include "equalizer/engine/FilterSettings.h"
#include "equalizer/engine/ListenFilter.h"

#include <algorithm>

namespace quirn
{
namespace
{
constexpr float autoGainLimitDb = 18.0f;
constexpr float signatureCleared = -1.0e9f;
constexpr float listenFadeSeconds = 0.015f;

bool sameCoefficients (const SvfCoefficients& a, const SvfCoefficients& b)
{
    return a.a1 == b.a1 && a.a2 == b.a2 && a.a3 == b.a3 && a.m0 == b.m0 && a.m1 == b.m1 && a.m2 == b.m2;
}

bool bandEnabled (const BandParameters& p)
{
    return p.on->get() && ! p.byp->get();
}
} // namespace

void QuirnProcessor::prepareOutputStages (double newSampleRate)
{
    listenedBand = -1;
    listenedMode = -1;
    listenMix = 0.0f;
    listenFilter.sampleRate = newSampleRate;
    resetSvf (listenFilter);
    listenSwitch.remaining = 0;
    autoGainSignature.fill (signatureCleared);
    autoGainDb.store (0.0f);
    outputGain.reset (newSampleRate, outputGainRampSeconds);
}

void QuirnProcessor::resetOutputStages()
{
    resetSvf (listenFilter);
    listenSwitch.remaining = 0;
    listenMix = 0.0f;
}

void QuirnProcessor::captureDryInput (const juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    blockSoloBand = soloBand.load (std::memory_order_relaxed);
    dryCaptured = (blockSoloBand >= 0 || listenMix > 0.0f)
               && dryScratch.getNumSamples() >= n;
    if (dryCaptured)
        for (int c = 0; c < std::min (buffer.getNumChannels(), 2); ++c)
            dryScratch.copyFrom (c, 0, buffer, c, 0, n);
}

void QuirnProcessor::processOutputStages (juce::AudioBuffer<float>& buffer)
{
    applySolo (buffer);
    const float autoGain = updateAutoGain (buffer.getNumChannels() < 2);
    // The power is taken only when the total gain moved.
    const float target = outputGainLinear.of (outputParameter->get() + autoGain,
                                              [] (float totalDb) { return outputGainTarget (totalDb, 0.0f); });
    applyOutputGain (outputGain, buffer, target, wetRestartPending);
}

void QuirnProcessor::applySolo (juce::AudioBuffer<float>& buffer)
{
    const auto fs = static_cast<float> (currentSampleRate);
    const int band = blockSoloBand;
    // No filter can be designed for a rate that is not finite and above zero: nothing is listened to.
    const bool listening = band >= 0 && band < numBands && bandParameters[(size_t) band].on->get()
                           && isUsableSampleRate (currentSampleRate);
    if (! listening && listenMix <= 0.0f)
        return;

    const int samples = buffer.getNumSamples();
    for (int start = 0; start < samples;)
    {
        // One handover at a time: a change while one runs is taken at the sample where it
        // ends (at most the listen fade later), so that nothing still fading out is dropped.
        if (listening && listenSwitch.remaining <= 0)
            designListenFilter (band, fs);
        const int count = listening && listenSwitch.remaining > 0 ? std::min (listenSwitch.remaining, samples - start)
                                                                   : samples - start;
        runListenFilter (listenFilter, listenMix, listening ? 1.0f : 0.0f, 1.0f / (fs * listenFadeSeconds), buffer, start,
                         count, listenDryInput && dryCaptured ? &dryScratch : nullptr, listenSwitch,
                         listenSwitch.outgoingDryInput && dryCaptured ? &dryScratch : nullptr);
        start += count;
    }
    if (listenMix <= 0.0f)
    {
        // Nothing is heard: the next listen starts afresh, with no handover left over.
        listenedBand = -1;
        listenSwitch.remaining = 0;
    }
}

void QuirnProcessor::designListenFilter (int band, float fs)
{
    const auto& p = bandParameters[(size_t) band];
    const auto settings = chooseListenSettings (p.type->getIndex(), p.gain->get() * gainScaleParameter->get() / 100.0f,
                                                p.q->get());
    const int key = settings.mode + (settings.dryInput ? 8 : 0);
    const bool switched = band != listenedBand || key != listenedMode;
    auto designed = listenFilter;
    designSvf (designed, settings.mode, std::min (0.45f * fs, p.freq->get()), settings.q);
    // A new band or mode starts from a cleared filter. While the filter is heard, the one
    // before goes on with its design and hands over to the new one over the listen fade,
    // on a switch and on any new design of the band: states ringing through a design they
    // were not made for (a Q that jumps down, say) would burst.
    if ((switched || ! sameCoefficients (designed.coefficients, listenFilter.coefficients)) && listenMix > 0.0f)
    {
        const int handover = std::max (1, (int) std::lround (fs * listenFadeSeconds));
        listenSwitch = { listenFilter, listenDryInput, handover, handover };
    }
    if (switched)
        resetSvf (designed);
    listenFilter = designed;
    listenDryInput = settings.dryInput;
    listenedBand = band;
    listenedMode = key;
}

float QuirnProcessor::updateAutoGain (bool monoInput)
{
    if (! autoGainParameter->get())
    {
        if (autoGainSignature[0] > -1.0e8f)
        {
            autoGainSignature.fill (signatureCleared);
            autoGainDb.store (0.0f);
        }
        return 0.0f;
    }

    std::array<float, autoGainSignatureSize> signature;
    size_t n = 0;
    for (const auto& p : bandParameters)
    {
        signature[n++] = bandEnabled (p) ? 1.0f : 0.0f;
        signature[n++] = static_cast<float> (p.type->getIndex());
        signature[n++] = p.freq->get();
        signature[n++] = p.gain->get();
        signature[n++] = p.q->get();
        signature[n++] = static_cast<float> (p.slope->getIndex());
        signature[n++] = static_cast<float> (p.bslope->getIndex());
        signature[n++] = static_cast<float> (p.stereo->getIndex());
    }
    signature[n++] = gainScaleParameter->get();
    signature[n++] = static_cast<float> (currentSampleRate);
    signature[n] = monoInput ? 2.0f : 1.0f;

    // Written so that a NaN anywhere counts as a change.
    const bool same = std::equal (signature.begin(), signature.end(), autoGainSignature.begin(),
                                  [] (float a, float b) { return a == b; });
    if (! same)
    {
        autoGainSignature = signature;
        autoGainDb.store (std::clamp (-estimateAutoGain (currentSampleRate, monoInput), -autoGainLimitDb, autoGainLimitDb));
    }
    return autoGainDb.load();
}

float QuirnProcessor::estimateAutoGain (double estimateSampleRate, bool monoInput) const
{
    WeightedBand collected[numBands];
    int count = 0;
    for (int band = 0; band < numBands; ++band)
    {
        const auto& p = bandParameters[(size_t) band];
        if (! bandEnabled (p))
            continue;
        collected[count].design = designBandFromParameters (band, estimateSampleRate, false, 1.0e9);
        collected[count].placement = p.stereo->getIndex();
        ++count;
    }
    return weightedAverageGainDb (collected, count, estimateSampleRate, monoInput);
}

} // namespace quirn

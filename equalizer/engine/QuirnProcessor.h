#pragma once

#include "BandParameters.h"
#include "CoefficientSet.h"
#include "framework/processor/KalvoProcessor.h"

#include <array>
#include <atomic>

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

    /** The parameter objects of each band, by slot 0 to 15. */
    std::array<BandParameters, numBands> bandParameters;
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

    /** The band's design (slot 0 to 15) from its current parameters: gain scaled by "gainScale",
        plus dynamicGainDb when includeDynamicGain, frequency capped at maximumFrequency; "on" and
        "byp" are not read. Unity for a slot out of range. Safe on any thread. */
    CoefficientSet designBandFromParameters (int band, double designSampleRate, bool includeDynamicGain,
                                             double maximumFrequency) const noexcept;

private:
    void prepareEffect (double newSampleRate, int maximumBlockSize) override;
    void processEffect (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>* sidechain) override;
    void resetEffect() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuirnProcessor)
};
}

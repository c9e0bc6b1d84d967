#pragma once

#include "equalizer/engine/Svf.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace quirn
{

// How the listen filter plays one band: its filter mode and the Q to design it with, and
// whether it is fed by the dry input (to hear what the band removes) or by the processed signal.
struct ListenSettings
{
    int mode = svfBandPass;
    float q = 0.9f;
    bool dryInput = false;
};

// Settings for a band of the given type ("type" index), scaled gain in dB ("gain" x
// "gainScale" / 100) and "q": cuts, notches and attenuating bells or shelves are heard
// from the dry input, everything else from the processed signal. Band-passes take the
// band's Q (0.7..12) for a Bell or Notch and 0.9 otherwise; low- and high-passes 0.7071.
ListenSettings chooseListenSettings (int type, float scaledGainDb, float q);

// A switch of the listen filter to another band or mode while it is heard: the filter as it
// was goes on with its own input and hands over to the new one by a raised cosine.
struct ListenSwitch
{
    Svf outgoing;
    bool outgoingDryInput = false;
    int remaining = 0;  // samples of the handover still to come; 0 = none
    int length = 1;
};

// Fades mix toward target by step per sample (without passing it) and blends the first
// two channels of buffer, over count samples from start, toward the listen filter's output by mix. The filter is fed by
// dry (same layout) when given, else by the buffer itself; a running switch's outgoing filter
// by dry when it was fed so and dry is given (outgoingDry), else by the buffer.
void runListenFilter (Svf& filter, float& mix, float target, float step, juce::AudioBuffer<float>& buffer, int start, int count,
                      const juce::AudioBuffer<float>* dry, ListenSwitch& handover, const juce::AudioBuffer<float>* outgoingDry);

} // namespace quirn

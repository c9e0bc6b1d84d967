#pragma once

#include "CountedSwitch.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace quirn
{
/** Number of equalizer bands; bands are addressed by slot 0 to 15. */
inline constexpr int numBands = 16;

/** The suffixes of a band's parameter IDs, in the order of the fields of BandParameters. */
inline constexpr std::array<const char*, 15> bandParameterSuffixes { "on", "type", "freq", "gain", "q",
                                                                     "slope", "stereo", "dyn", "thr", "byp",
                                                                     "ratio", "dmode", "att", "rel", "bslope" };

/** The ID of one band parameter: slot 0 and "freq" give "b1_freq". */
juce::String bandParameterId (int slot, const juce::String& suffix);

/** The fifteen parameter objects of one band; they belong to the parameter state. */
struct BandParameters
{
    /** Looks up the band's parameters in a state built from createLayout. */
    static BandParameters find (juce::AudioProcessorValueTreeState& state, int slot);

    CountedSwitch* on = nullptr;
    juce::AudioParameterChoice* type = nullptr;
    juce::AudioParameterFloat* freq = nullptr;
    juce::AudioParameterFloat* gain = nullptr;
    juce::AudioParameterFloat* q = nullptr;
    juce::AudioParameterChoice* slope = nullptr;
    juce::AudioParameterChoice* stereo = nullptr;
    juce::AudioParameterFloat* dyn = nullptr;
    juce::AudioParameterFloat* thr = nullptr;
    CountedSwitch* byp = nullptr;
    juce::AudioParameterChoice* ratio = nullptr;
    juce::AudioParameterChoice* dmode = nullptr;
    juce::AudioParameterFloat* att = nullptr;
    juce::AudioParameterFloat* rel = nullptr;
    juce::AudioParameterChoice* bslope = nullptr;
};
}

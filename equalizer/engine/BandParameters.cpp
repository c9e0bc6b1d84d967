/*
 * Looks up a band's parameter objects in the parameter state by their IDs.
 */
#include "BandParameters.h"

namespace quirn
{
namespace
{
template <typename Parameter>
void lookUp (Parameter*& field, juce::AudioProcessorValueTreeState& state, int slot, const char* suffix)
{
    field = dynamic_cast<Parameter*> (state.getParameter (bandParameterId (slot, suffix)));
    jassert (field != nullptr); // every band ID comes from createLayout
}
}

juce::String bandParameterId (int slot, const juce::String& suffix)
{
    // Slots count from 0 and IDs from 1, so slot 15 and "q" give "b16_q".
    return "b" + juce::String (slot + 1) + "_" + suffix;
}

BandParameters BandParameters::find (juce::AudioProcessorValueTreeState& state, int slot)
{
    BandParameters band;
    auto suffix = bandParameterSuffixes.begin();
    // Each call takes the next suffix, so the calls must follow the order of
    // bandParameterSuffixes. A parameter of another class casts to null, and the assertion catches
    // it in debug builds.
    const auto next = [&] (auto*& field) { lookUp (field, state, slot, *suffix++); };
    next (band.on);
    next (band.type);
    next (band.freq);
    next (band.gain);
    next (band.q);
    next (band.slope);
    next (band.stereo);
    next (band.dyn);
    next (band.thr);
    next (band.byp);
    next (band.ratio);
    next (band.dmode);
    next (band.att);
    next (band.rel);
    next (band.bslope);
    return band;
}
}

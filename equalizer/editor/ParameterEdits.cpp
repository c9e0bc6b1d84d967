/*
 * Small helpers that write real values to JUCE parameters through their normalised range, and a
 * guard that keeps change gestures open on several parameters while it lives.
 */
#include "equalizer/editor/ParameterEdits.h"

namespace quirn
{
void setRealValue (juce::RangedAudioParameter& parameter, float value)
{
    // convertTo0to1 maps the real value into the 0 to 1 value the host receives.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

void setClampedValue (juce::RangedAudioParameter& parameter, float value)
{
    const auto& range = parameter.getNormalisableRange();
    // A NaN lands on the start like any value below it.
    setRealValue (parameter, ! (value >= range.start) ? range.start : std::min (value, range.end));
}

void setInGesture (juce::RangedAudioParameter& parameter, float value)
{
    parameter.beginChangeGesture();
    setRealValue (parameter, value);
    parameter.endChangeGesture();
}

ScopedGestures::ScopedGestures (std::initializer_list<juce::RangedAudioParameter*> parameters) : open (parameters)
{
    // Begins in the order given; the destructor ends them in reverse.
    for (auto* parameter : open)
        parameter->beginChangeGesture();
}

ScopedGestures::~ScopedGestures()
{
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        (*it)->endChangeGesture();
}
}

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>
#include <vector>

namespace quirn
{
/** Sets a parameter to a real value (a choice by its index), notifying the host. */
void setRealValue (juce::RangedAudioParameter& parameter, float value);

/** Sets a parameter to a real value clamped to its range, notifying the host. */
void setClampedValue (juce::RangedAudioParameter& parameter, float value);

/** Sets a parameter to a real value inside a change gesture of its own. */
void setInGesture (juce::RangedAudioParameter& parameter, float value);

/** Change gestures open on a group of parameters while the scope lives, ended in reverse order. */
class ScopedGestures
{
public:
    /** Begins a gesture on each parameter in order. */
    explicit ScopedGestures (std::initializer_list<juce::RangedAudioParameter*> parameters);
    /** Ends the gestures. */
    ~ScopedGestures();

    ScopedGestures (const ScopedGestures&) = delete;
    ScopedGestures& operator= (const ScopedGestures&) = delete;

private:
    std::vector<juce::RangedAudioParameter*> open;
};
}

#pragma once

#include <juce_core/juce_core.h>

namespace kalvo
{
/** The reading juce::Time::getMillisecondCounter() gives, for the audio thread: without the store
    to a process-wide last value that JUCE's version makes on every call from every thread. */
juce::uint32 readMillisecondCounter() noexcept;
}

#pragma once

#include <juce_core/juce_core.h>

namespace kalvo
{
/** The milliseconds juce::Time::getMillisecondCounter() counts, for the audio thread: without the
    store to a process-wide last value that JUCE's version makes on every call from every thread.
    On Linux it reads the coarse monotonic clock, which ticks every few milliseconds as the
    counter does on Windows, and costs a fifth of the fine clock's reading. */
juce::uint32 readMillisecondCounter() noexcept;
}

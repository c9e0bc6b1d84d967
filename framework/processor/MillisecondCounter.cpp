#include "MillisecondCounter.h"

#if JUCE_LINUX
 #include <ctime>
#endif

namespace kalvo
{
juce::uint32 readMillisecondCounter() noexcept
{
#if JUCE_LINUX
    // The coarse clock reads the last tick's time, so it never runs ahead of the fine one.
    // JUCE's own arithmetic: microseconds, then milliseconds.
    timespec t;
    clock_gettime (CLOCK_MONOTONIC_COARSE, &t);
    return (juce::uint32) (((juce::int64) t.tv_sec * 1000000 + t.tv_nsec / 1000) / 1000);
#else
    return juce::Time::getMillisecondCounter();
#endif
}
}

#include "MillisecondCounter.h"

#if JUCE_LINUX
 #include <ctime>
#endif

namespace kalvo
{
juce::uint32 readMillisecondCounter() noexcept
{
#if JUCE_LINUX
    // JUCE's own arithmetic on Linux: microseconds of the monotonic clock, then milliseconds.
    timespec t;
    clock_gettime (CLOCK_MONOTONIC, &t);
    return (juce::uint32) (((juce::int64) t.tv_sec * 1000000 + t.tv_nsec / 1000) / 1000);
#else
    return juce::Time::getMillisecondCounter();
#endif
}
}

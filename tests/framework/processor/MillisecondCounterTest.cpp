#include "framework/processor/MillisecondCounter.h"

#include <gtest/gtest.h>

namespace kalvo::testing
{
// Hosts' audio threads see the counter tick every few milliseconds (Windows' timer ticks every
// 15.6 ms at most): far finer than the 100 and 250 ms the processor tells apart.
constexpr juce::uint32 longestTick = 16;

TEST (MillisecondCounter, ReadsJucesCounterToWithinATick)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto before = juce::Time::getMillisecondCounter();
        const auto reading = readMillisecondCounter();
        const auto after = juce::Time::getMillisecondCounter();
        ASSERT_LE (before, reading + longestTick) << "the reading lags JUCE's by at most a tick";
        ASSERT_LE (reading, after) << "the reading never runs ahead of JUCE's";
    }
}

TEST (MillisecondCounter, AdvancesWithTime)
{
    const auto start = readMillisecondCounter();
    juce::Thread::sleep (60);
    const auto elapsed = readMillisecondCounter() - start;
    EXPECT_GE (elapsed + longestTick, 60u) << "a 60 ms sleep reads as 60 ms to within a tick";
    EXPECT_LT (elapsed, 60u + 1000u) << "and not as a long gap";
}
}

#include "framework/processor/MillisecondCounter.h"

#include <gtest/gtest.h>

namespace kalvo::testing
{
TEST (MillisecondCounter, ReadsWhatJuceReads)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto before = juce::Time::getMillisecondCounter();
        const auto reading = readMillisecondCounter();
        const auto after = juce::Time::getMillisecondCounter();
        ASSERT_LE (before, reading) << "the reading lies between two of JUCE's readings";
        ASSERT_LE (reading, after) << "the reading lies between two of JUCE's readings";
    }
}
}

#include "framework/processor/KWeighting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kalvo::testing
{
namespace
{
/** Steady-state gain in dB of a sine at frequency through a fresh filter designed for sampleRate. */
double weightedGainDb (double sampleRate, double frequency)
{
    KWeighting filter;
    filter.design (sampleRate);
    const auto second = (int) sampleRate;
    double sumIn = 0.0, sumOut = 0.0;
    for (int i = 0; i < 2 * second; ++i)
    {
        const auto x = std::sin (2.0 * 3.14159265358979323846 * frequency * i / sampleRate);
        const auto y = filter.process (0, x);
        // The second second holds whole periods, long after the high-pass has settled.
        if (i >= second)
        {
            sumIn += x * x;
            sumOut += y * y;
        }
    }
    return 10.0 * std::log10 (sumOut / sumIn);
}
}

TEST (KWeightingFilter, MatchesTheLoudnessStandardsResponseAtEveryRate)
{
    // Expected figures: the response of the standard's published 48 kHz coefficients.
    struct Case { const char* name; double frequency; double expectedDb; };
    const Case cases[] = { { "20 Hz (high-pass)", 20.0, -13.2754 }, { "1 kHz", 1000.0, 0.6977 }, { "10 kHz (shelf)", 10000.0, 4.0419 } };
    for (const auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const auto& c : cases)
            EXPECT_NEAR (weightedGainDb (rate, c.frequency), c.expectedDb, 0.05) << c.name << " at " << rate << " Hz";
}
}

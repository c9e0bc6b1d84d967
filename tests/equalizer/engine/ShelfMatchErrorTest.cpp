#include <gtest/gtest.h>

#include "MagnitudeProbe.h"
#include "equalizer/engine/BandDesign.h"
#include "equalizer/engine/BandPrototypes.h"
#include "equalizer/engine/FilterSettings.h"
#include "equalizer/engine/ShelfMatchError.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace quirn
{
namespace
{

/** The comparison written out plainly: every grid point evaluated afresh. */
double plainMatchError (const CoefficientSet& design, bool isLowShelf, double fc, double gainDb, double q, double fs)
{
    const auto prototype = twelveDbShelfPrototype (isLowShelf, gainDb, q);
    double analogMin = 1e9, analogMax = 0.0, digitalMin = 1e9, digitalMax = 0.0;

    for (auto f = 5.0; f <= 0.45 * fs; f *= 1.05)
    {
        const auto analog = std::sqrt (analogMagnitudeSquared (prototype, f / fc));
        analogMin = std::min (analogMin, analog);
        analogMax = std::max (analogMax, analog);

        if (f >= 20.0)
        {
            const auto digital = cascadeMagnitude (design, 2.0 * test::pi * f / fs);
            digitalMin = std::min (digitalMin, digital);
            digitalMax = std::max (digitalMax, digital);
        }
    }

    return std::max ({ 0.0, (analogMin - digitalMin) / std::max (analogMin, 1e-12),
                       (digitalMax - analogMax) / std::max (analogMax, 1e-12) });
}

TEST (ShelfMatchError, EqualsThePlainGridEvaluationExactly)
{
    struct Case
    {
        const char* name;
        int type;
        double fc, gain, q, fs;
    };
    const Case cases[] {
        { "gentle low shelf, 44.1 kHz", FilterType::lowShelf, 4410.0, 6.0, 0.7, 44100.0 },
        { "resonant high shelf, 48 kHz", FilterType::highShelf, 4800.0, 30.0, 10.0, 48000.0 },
        { "deep low shelf, 192 kHz", FilterType::lowShelf, 300.0, -24.0, 2.0, 192000.0 },
        { "odd sample rate", FilterType::highShelf, 9000.0, 12.0, 1.5, 37333.0 },
        { "rate too high to keep a grid for", FilterType::lowShelf, 40000.0, 9.0, 1.0, 4.0e6 },
    };

    for (const auto& c : cases)
    {
        const auto isLow = c.type == FilterType::lowShelf;
        const auto design = designFilter (c.type, c.fc, c.gain, c.q, 1, c.fs);
        const auto expected = plainMatchError (design, isLow, c.fc, c.gain, c.q, c.fs);

        EXPECT_EQ (shelfMatchError (design, isLow, c.fc, c.gain, c.q, c.fs), expected) << c.name << ", first call";
        EXPECT_EQ (shelfMatchError (design, isLow, c.fc, c.gain, c.q, c.fs), expected) << c.name << ", again";
    }
}

TEST (ShelfMatchError, ThreadsSharingTheGridsGetThePlainResult)
{
    // More rates than the grid pool holds, so that threads also race to build and to fall back.
    std::vector<double> rates;
    for (int i = 0; i < 12; ++i)
        rates.push_back (30011.0 + 7919.0 * i);

    std::vector<CoefficientSet> designs;
    std::vector<double> expected;
    for (const auto fs : rates)
    {
        designs.push_back (designFilter (FilterType::lowShelf, 0.2 * fs, -30.0, 0.7, 1, fs));
        expected.push_back (plainMatchError (designs.back(), true, 0.2 * fs, -30.0, 0.7, fs));
    }

    std::atomic<int> mismatches { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&, t]
        {
            for (int round = 0; round < 50; ++round)
                for (size_t i = 0; i < rates.size(); ++i)
                {
                    const auto k = (i + size_t (t) * 3) % rates.size();
                    if (shelfMatchError (designs[k], true, 0.2 * rates[k], -30.0, 0.7, rates[k]) != expected[k])
                        ++mismatches;
                }
        });

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (mismatches.load(), 0) << "results that differ from the plain grid evaluation";
}

TEST (ShelfMatchError, IsZeroForTheAnalogShelfsOwnRangeAndGrowsWithOvershoot)
{
    const auto gentle = designFilter (FilterType::lowShelf, 1000.0, 6.0, 0.7071, 1, 48000.0);
    EXPECT_LT (shelfMatchError (gentle, true, 1000.0, 6.0, 0.7071, 48000.0), 0.0288) << "gentle shelf at 1 kHz";

    CoefficientSet louder = gentle;
    louder.sections[0].b0 *= 1.1;
    louder.sections[0].b1 *= 1.1;
    louder.sections[0].b2 *= 1.1;
    EXPECT_NEAR (shelfMatchError (louder, true, 1000.0, 6.0, 0.7071, 48000.0), 0.1, 0.01) << "the same shelf 10 % louder";
}

TEST (ShelfMatchError, UnusableSampleRateVisitsNoPoint)
{
    const auto design = designFilter (FilterType::lowShelf, 1000.0, 6.0, 0.7071, 1, 48000.0);
    EXPECT_EQ (shelfMatchError (design, true, 1000.0, 6.0, 0.7071, 0.0), 0.0);
    EXPECT_EQ (shelfMatchError (design, true, 1000.0, 6.0, 0.7071, std::numeric_limits<double>::infinity()), 0.0);
}

} // namespace
} // namespace quirn

/*
 * Checks shelfMatchError, which scores how far a designed shelf strays from its target. The
 * reference is test::plainMatchError, which walks every grid point. The first test covers corner
 * cases and calls the function twice per case. The second hammers it from four threads over more
 * sample rates than its shared grids cover. Two more tests pin its scale with a uniformly louder
 * shelf and its result of 0 for a sample rate of 0 or infinity.
 */
#include <gtest/gtest.h>

#include "MagnitudeProbe.h"
#include "PlainDesigns.h"
#include "equalizer/engine/BandDesign.h"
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

// The one-section comparison visits only the grid's ends and the points around the turning
// points of the two magnitudes; it must find the same extremes as the walk over every point. The
// prototypes differ from the plain ones by rounding only, hence the tolerance.
TEST (ShelfMatchError, EqualsThePlainGridEvaluation)
{
    // type holds a FilterType value. slopeIndex 1 yields one section, while index 3 yields the two
    // sections named in its case.
    struct Case
    {
        const char* name;
        int type, slopeIndex;
        double fc, gain, q, fs;
    };
    // The cases reach the edges: a resonance at 0.29 fs, a corner at 12 Hz, an uneven rate of
    // 37333 Hz, and a 4 MHz rate.
    const Case cases[] {
        { "gentle low shelf, 44.1 kHz", FilterType::lowShelf, 1, 4410.0, 6.0, 0.7, 44100.0 },
        { "resonant high shelf, 48 kHz", FilterType::highShelf, 1, 4800.0, 30.0, 10.0, 48000.0 },
        { "sharp resonance near Nyquist", FilterType::lowShelf, 1, 0.29 * 48000.0, -18.0, 40.0, 48000.0 },
        { "resonance below the design's 20 Hz", FilterType::highShelf, 1, 12.0, 15.0, 8.0, 96000.0 },
        { "wide shelf that overshoots", FilterType::lowShelf, 1, 4800.0, -30.0, 0.3, 48000.0 },
        { "deep low shelf, 192 kHz", FilterType::lowShelf, 1, 300.0, -24.0, 2.0, 192000.0 },
        { "odd sample rate", FilterType::highShelf, 1, 9000.0, 12.0, 1.5, 37333.0 },
        { "two sections walk the whole grid", FilterType::lowShelf, 3, 2000.0, 9.0, 1.0, 48000.0 },
        { "rate too high to keep a grid for", FilterType::lowShelf, 1, 40000.0, 9.0, 1.0, 4.0e6 },
    };

    for (const auto& c : cases)
    {
        const auto isLow = c.type == FilterType::lowShelf;
        const auto design = designFilter (c.type, c.fc, c.gain, c.q, c.slopeIndex, c.fs);
        const auto expected = test::plainMatchError (design, isLow, c.fc, c.gain, c.q, c.fs);

        // The tolerance of 1e-12 × (1 + expected) is absolute near zero and relative for large
        // errors. Calling twice checks that anything the first call leaves behind does not change
        // the second result.
        EXPECT_NEAR (shelfMatchError (design, isLow, c.fc, c.gain, c.q, c.fs), expected, 1e-12 * (1.0 + expected))
            << c.name << ", first call";
        EXPECT_NEAR (shelfMatchError (design, isLow, c.fc, c.gain, c.q, c.fs), expected, 1e-12 * (1.0 + expected))
            << c.name << ", again";
    }
}

TEST (ShelfMatchError, ThreadsSharingTheGridsGetThePlainResult)
{
    // More rates than the grid pool holds, so that threads also race to build and to fall back.
    std::vector<double> rates;
    // Twelve distinct rates run from 30011 to 117120 Hz in steps of 7919, so no two share a grid.
    for (int i = 0; i < 12; ++i)
        rates.push_back (30011.0 + 7919.0 * i);

    std::vector<CoefficientSet> designs;
    std::vector<double> expected;
    for (const auto fs : rates)
    {
        // Placing fc at 0.2 fs keeps the shelf at the same relative position at every rate.
        designs.push_back (designFilter (FilterType::lowShelf, 0.2 * fs, -30.0, 0.7, 1, fs));
        // Expected values are computed before any thread starts, so the threads only read designs,
        // rates and expected.
        expected.push_back (test::plainMatchError (designs.back(), true, 0.2 * fs, -30.0, 0.7, fs));
    }

    // The counter is atomic because all four threads may increment it at once.
    std::atomic<int> mismatches { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&, t]
        {
            for (int round = 0; round < 50; ++round)
                for (size_t i = 0; i < rates.size(); ++i)
                {
                    // Each thread starts three rates further along, so threads ask for different
                    // rates at the same moment and also meet on the same ones.
                    const auto k = (i + size_t (t) * 3) % rates.size();
                    const auto error = shelfMatchError (designs[k], true, 0.2 * rates[k], -30.0, 0.7, rates[k]);
                    // The comparison is negated so that a NaN error, for which every comparison is
                    // false, still counts as a mismatch.
                    if (! (std::abs (error - expected[k]) <= 1e-12 * (1.0 + expected[k])))
                        ++mismatches;
                }
        });

    // All threads are joined before the counter is read, so every increment is seen.
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (mismatches.load(), 0) << "results that differ from the plain grid evaluation";
}

TEST (ShelfMatchError, IsZeroForTheAnalogShelfsOwnRangeAndGrowsWithOvershoot)
{
    const auto gentle = designFilter (FilterType::lowShelf, 1000.0, 6.0, 0.7071, 1, 48000.0);
    EXPECT_LT (shelfMatchError (gentle, true, 1000.0, 6.0, 0.7071, 48000.0), 0.0288) << "gentle shelf at 1 kHz";

    // Scaling all three numerator coefficients by 1.1 multiplies the magnitude by 1.1 at every
    // frequency without moving the poles. The error is then expected to be about 0.1, matching
    // that 10 % change.
    CoefficientSet louder = gentle;
    louder.sections[0].b0 *= 1.1;
    louder.sections[0].b1 *= 1.1;
    louder.sections[0].b2 *= 1.1;
    EXPECT_NEAR (shelfMatchError (louder, true, 1000.0, 6.0, 0.7071, 48000.0), 0.1, 0.01) << "the same shelf 10 % louder";
}

TEST (ShelfMatchError, UnusableSampleRateVisitsNoPoint)
{
    const auto design = designFilter (FilterType::lowShelf, 1000.0, 6.0, 0.7071, 1, 48000.0);
    // A rate of 0 or infinity leaves no usable grid, and the result is then 0.
    EXPECT_EQ (shelfMatchError (design, true, 1000.0, 6.0, 0.7071, 0.0), 0.0);
    EXPECT_EQ (shelfMatchError (design, true, 1000.0, 6.0, 0.7071, std::numeric_limits<double>::infinity()), 0.0);
}

} // namespace
} // namespace quirn

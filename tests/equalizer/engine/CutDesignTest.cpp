/*
 * Tests the low-cut and high-cut designs returned by designBand and designFilter. It covers the
 * section count for each of the nine slope indices, exact behaviour at DC, the half-power point of
 * Butterworth cuts, the frequency where the warping is exact, how Q is used at the two lowest
 * slopes, and which root mapPole returns. Magnitudes are read off the returned cascade with
 * cascadeMagnitude and test::magnitudeDb.
 */
#include <gtest/gtest.h>

#include "MagnitudeProbe.h"
#include "equalizer/engine/BandDesign.h"
#include "equalizer/engine/CutDesign.h"
#include "equalizer/engine/FilterSettings.h"

#include <string>

namespace quirn
{
namespace
{

// Builds the failure message. slopeDbPerOctave turns the slope index into dB/oct, so messages name
// the slope rather than the index.
std::string describe (int type, int slopeIndex, double frequency, double sampleRate)
{
    return std::string (type == FilterType::lowCut ? "low cut " : "high cut ") + std::to_string (slopeDbPerOctave (slopeIndex))
         + " dB/oct at " + std::to_string (frequency) + " Hz, fs " + std::to_string (sampleRate);
}

TEST (CutDesign, EveryOrderHasItsSectionCount)
{
    // Indexed by slope index 0 to 8. Each count is the order (slopeDbPerOctave / 6) halved and
    // rounded up, so 30 dB/oct at index 4 is order 5 and needs 3 sections.
    const int expectedCounts[] { 1, 1, 2, 2, 3, 3, 4, 6, 8 };

    for (const auto type : { FilterType::lowCut, FilterType::highCut })
        for (int slope = 0; slope <= 8; ++slope)
            EXPECT_EQ (designBand (type, 1000.0f, 0.0f, 0.7071f, slope, 0, 48000.0).count, expectedCounts[slope])
                << describe (type, slope, 1000.0, 48000.0);
}

TEST (CutDesign, HighCutIsUnityAndLowCutIsZeroAtDc)
{
    for (const auto sampleRate : { 44100.0, 192000.0 })
        for (const auto frequency : { 30.0, 1000.0, 18000.0 })
            for (int slope = 0; slope <= 8; ++slope)
            {
                // Q 2 shows that even a resonant section must leave a high cut at exactly unity
                // gain at DC, within 1e-12.
                const auto high = designFilter (FilterType::highCut, frequency, 0.0, 2.0, slope, sampleRate);
                EXPECT_NEAR (cascadeMagnitude (high, 0.0), 1.0, 1e-12) << describe (FilterType::highCut, slope, frequency, sampleRate);

                const auto low = designFilter (FilterType::lowCut, frequency, 0.0, 2.0, slope, sampleRate);
                // Compared exactly: a low cut must have a true zero at DC, not merely a tiny gain.
                EXPECT_EQ (cascadeMagnitude (low, 0.0), 0.0) << describe (FilterType::lowCut, slope, frequency, sampleRate);
            }
}

TEST (CutDesign, ButterworthCutsAre3DbDownAtTheirFrequency)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const auto frequency : { 20.0, 440.0, 5000.0, 16000.0 })
            for (const auto type : { FilterType::lowCut, FilterType::highCut })
                for (int slope = 0; slope <= 8; ++slope)
                {
                    const auto set = designBand (type, float (frequency), 0.0f, 0.7071f, slope, 0, sampleRate);
                    // -3.0103 dB is 10·log10(1/2), the half-power point. Q 0.7071 makes the
                    // slope-1 section, which takes the band Q, Butterworth as well.
                    EXPECT_NEAR (test::magnitudeDb (set, frequency, sampleRate), -3.0103, 0.01)
                        << describe (type, slope, frequency, sampleRate);
                }
}

TEST (CutDesign, WarpingIsExactAtTheReferenceFrequency)
{
    // The reference is the prototype's 40 dB point; a high cut keeps it below 0.9 of the way to Nyquist.
    for (int slope = 0; slope <= 8; ++slope)
    {
        // An order-n Butterworth is 40 dB down where 1 + r^(2n) = 10^4, so r = 9999^(1/(2n)). For
        // order 2 that gives r ≈ 10, and for order 16 it gives r ≈ 1.33.
        const auto order = std::max (1, slopeDbPerOctave (slope) / 6);
        const auto ratio = std::pow (9999.0, 1.0 / (2.0 * order));

        const auto low = designFilter (FilterType::lowCut, 2000.0, 0.0, 0.70710678, slope, 48000.0);
        EXPECT_NEAR (test::magnitudeDb (low, 2000.0 / ratio, 48000.0), -40.0, 1e-6) << describe (FilterType::lowCut, slope, 2000.0, 48000.0);

        const auto high = designFilter (FilterType::highCut, 500.0, 0.0, 0.70710678, slope, 48000.0);
        // The high-cut reference is ratio·500 Hz, capped at 0.9 of the way from 500 Hz to Nyquist,
        // which is 22 050 Hz at fs 48 kHz. For order 1 the ratio is about 100, so the cap applies.
        const auto reference = std::min (500.0 + 0.9 * (24000.0 - 500.0), ratio * 500.0);
        // This is the analog Butterworth level -10·log10(1 + (f/fc)^(2n)) at the possibly capped
        // reference. It equals -40 dB only when the cap does not apply.
        const auto expectedDb = -10.0 * std::log10 (1.0 + std::pow (reference / 500.0, 2.0 * order));
        EXPECT_NEAR (test::magnitudeDb (high, reference, 48000.0), expectedDb, 1e-6) << describe (FilterType::highCut, slope, 500.0, 48000.0);
    }
}

TEST (CutDesign, SixDbCutIgnoresQAndTwelveDbCutTakesTheBandQ)
{
    for (const auto type : { FilterType::lowCut, FilterType::highCut })
    {
        const auto wide = designFilter (type, 1000.0, 0.0, 0.3, 0, 48000.0);
        const auto narrow = designFilter (type, 1000.0, 0.0, 5.0, 0, 48000.0);
        // Compared exactly, because at 6 dB/oct the Q argument must not reach the coefficients at
        // all.
        EXPECT_EQ (wide.sections[0].b0, narrow.sections[0].b0) << "6 dB/oct cut, Q 0.3 against Q 5";
        EXPECT_EQ (wide.sections[0].a1, narrow.sections[0].a1) << "6 dB/oct cut, Q 0.3 against Q 5";

        // A second-order section with prototype Q has magnitude Q at its frequency.
        const auto resonant = designFilter (type, 1000.0, 0.0, 2.0, 1, 48000.0);
        // 20·log10(2) ≈ 6.02 dB is the height a Q of 2 gives at the cut frequency.
        EXPECT_NEAR (test::magnitudeDb (resonant, 1000.0, 48000.0), 20.0 * std::log10 (2.0), 1e-6)
            << describe (type, 1, 1000.0, 48000.0) << " with Q 2";
    }
}

TEST (MapPole, ReturnsTheRootInsideTheUnitCircle)
{
    // s = 4z/(1 − z)² rearranges to s·z² − (2s + 4)·z + s = 0. Its two roots multiply to 1, so one
    // lies inside the unit circle and one outside. The cases cover both half-planes, complex
    // values and a tiny s.
    const std::complex<double> cases[] { { 0.5, 0.0 }, { -0.5, 0.0 }, { 3.0, 2.0 }, { -0.2, -4.0 }, { 1e-8, 0.0 } };

    for (const auto s : cases)
    {
        const auto z = mapPole (s);
        EXPECT_LT (std::abs (z), 1.0) << "root for s = " << s;
        // The tolerance grows with 1 + |s|, so large s values are judged relatively.
        EXPECT_NEAR (std::abs (4.0 * z / ((1.0 - z) * (1.0 - z)) - s), 0.0, 1e-9 * (1.0 + std::abs (s))) << "s = 4 z / (1 - z)^2 for s = " << s;
    }

    // At s = 0 the quadratic collapses to 4z = 0, so z = 0 is the only root.
    EXPECT_EQ (mapPole (0.0), std::complex<double> (0.0, 0.0)) << "the coincident root at s = 0";
}

} // namespace
} // namespace quirn

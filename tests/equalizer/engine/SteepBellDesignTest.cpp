/*
 * Checks the steep bell design. A near-zero gain must fall back to the same coefficients as
 * designFilter's matched bell. At several slopes and Q values the bell must reach its gain at fc
 * and about half of it at the Q-derived band edges. Across rates, frequencies, gains and Q values
 * it must follow its prototype on a 10 % frequency sweep.
 */
#include <gtest/gtest.h>

#include "MagnitudeProbe.h"
#include "equalizer/engine/BandDesign.h"
#include "equalizer/engine/FilterSettings.h"
#include "equalizer/engine/SteepBellDesign.h"

namespace quirn
{
namespace
{

/** The steep bell's prototype: a Butterworth low shelf of order M with gain G at DC, moved to
    the band by y = (x - 1/x) Q and to the digital axis by the bilinear map prewarped at fc. */
double prototypeDb (double frequency, double fc, double gainDb, double q, int order, double sampleRate)
{
    const auto x = std::tan (test::pi * frequency / sampleRate) / std::tan (test::pi * fc / sampleRate);
    // y is 0 at fc, where x = 1, and grows in size on both sides. The low shelf's DC plateau
    // therefore lands at fc, and its half-gain points fall where |x − 1/x| = 1/Q.
    const auto y = (x - 1.0 / x) * q;
    const auto g = std::pow (10.0, gainDb / 20.0);
    const auto y2m = std::pow (y * y, order);
    // This is the same low-shelf form as a Butterworth shelf. At y = 0 it gives 10 log10(g^2),
    // which is the full gainDb.
    return 10.0 * std::log10 ((y2m + g) / (y2m + 1.0 / g));
}

TEST (SteepBellDesign, TinyGainFallsBackToTheMatchedBell)
{
    // The gain is passed to designFilter as double (0.00005f), so both designs see the same
    // float-rounded value.
    const auto set = designBand (FilterType::bell, 1000.0f, 0.00005f, 1.0f, 1, 1, 48000.0);
    const auto matched = designFilter (FilterType::bell, 1000.0, double (0.00005f), 1.0, 1, 48000.0);

    ASSERT_EQ (set.count, 1) << "24 dB/oct bell at 0.00005 dB";
    EXPECT_EQ (set.sections[0].b0, matched.sections[0].b0);
    EXPECT_EQ (set.sections[0].a1, matched.sections[0].a1);
}

TEST (SteepBellDesign, ReachesItsGainAtFcAndHalfItAtTheBandEdges)
{
    // The counts are indexed by slope 1 to 4, giving 2, 3, 4 and 6 sections; entry 0 goes unused.
    const int expectedCounts[] { 1, 2, 3, 4, 6 };

    for (int slope = 1; slope <= 4; ++slope)
        for (const auto q : { 0.5, 1.0, 4.0 })
        {
            const auto set = designSteepBell (1000.0, 12.0, q, slope, 48000.0);
            // This converts bandwidth in octaves from Q. For Q 1, 2 asinh(0.5) / ln 2 ≈ 1.39
            // octaves, putting the edges at about 618 Hz and 1618 Hz, where x − 1/x = ±1. These
            // edges are computed on the analog axis, hence the looser 0.5 dB allowed there.
            const auto octaves = 2.0 * std::asinh (1.0 / (2.0 * q)) / std::log (2.0);
            const auto label = std::to_string (bellSlopeDbPerOctave (slope)) + " dB/oct, Q " + std::to_string (q);

            EXPECT_EQ (set.count, expectedCounts[slope]) << label;
            EXPECT_NEAR (test::magnitudeDb (set, 1000.0, 48000.0), 12.0, 1e-6) << label << " at fc";
            EXPECT_NEAR (test::magnitudeDb (set, 1000.0 * std::pow (2.0, octaves / 2.0), 48000.0), 6.0, 0.5) << label << " at the upper edge";
            EXPECT_NEAR (test::magnitudeDb (set, 1000.0 * std::pow (2.0, -octaves / 2.0), 48000.0), 6.0, 0.5) << label << " at the lower edge";
        }
}

TEST (SteepBellDesign, FollowsItsPrototypeThroughTheBilinearMap)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const auto fc : { 40.0, 1000.0, 12000.0 })
            for (const auto gain : { -18.0, -3.0, 6.0, 24.0 })
                for (const auto q : { 0.3, 1.0, 6.0 })
                    for (int slope = 1; slope <= 4; ++slope)
                    {
                        const auto set = designSteepBell (fc, gain, q, slope, sampleRate);
                        // Each prototype order adds 12 dB/oct to the bell's flanks.
                        const auto order = bellSlopeDbPerOctave (slope) / 12;

                        for (auto f = 20.0; f <= 0.45 * sampleRate; f *= 1.1)
                            ASSERT_NEAR (test::magnitudeDb (set, f, sampleRate), prototypeDb (f, fc, gain, q, order, sampleRate), 1e-6)
                                << bellSlopeDbPerOctave (slope) << " dB/oct bell, " << gain << " dB at " << fc << " Hz, Q " << q
                                << ", fs " << sampleRate << ", at " << f << " Hz";
                    }
}

} // namespace
} // namespace quirn

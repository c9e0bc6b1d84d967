/*
 * Checks the shelf designs by probing the magnitude of the coefficient sets they return and
 * comparing it with closed-form responses. Butterworth shelves from designFilter are swept over
 * sample rates, corner frequencies, gains and slopes. At every probed frequency they must match an
 * analog prototype mapped through the bilinear transform. A second test checks that Q reshapes
 * only the first section. A third checks that the cookbook shelves from addRbjShelf sit at their
 * plateaus and at half their gain at the corner.
 */
#include <gtest/gtest.h>

#include "MagnitudeProbe.h"
#include "equalizer/engine/BandDesign.h"
#include "equalizer/engine/FilterSettings.h"
#include "equalizer/engine/ShelfDesign.h"

namespace quirn
{
namespace
{

/** A Butterworth shelf of order N: |H|^2 = (x^2N + H) / (x^2N + 1/H) with H the low-frequency
    gain, on the digital axis through the bilinear map prewarped at fc. */
double butterworthShelfDb (bool isLowShelf, double frequency, double fc, double gainDb, int order, double sampleRate)
{
    // x is the prewarped normalised frequency. It is 0 at DC and 1 at fc, and it grows without
    // bound toward Nyquist, so evaluating the analog prototype at x gives the digital response.
    const auto x = std::tan (test::pi * frequency / sampleRate) / std::tan (test::pi * fc / sampleRate);
    const auto g = std::pow (10.0, gainDb / 20.0);
    // A high shelf uses the inverse gain as its low value and adds gainDb back below. With 12 dB
    // this gives 10 log10(1/g^2) + 12 = 0 dB at DC and 12 dB as x grows. At x = 1 either shelf
    // sits at half its gain in dB.
    const auto low = isLowShelf ? g : 1.0 / g;
    const auto x2n = std::pow (x * x, order);
    return 10.0 * std::log10 ((x2n + low) / (x2n + 1.0 / low)) + (isLowShelf ? 0.0 : gainDb);
}

TEST (ShelfDesign, ButterworthShelvesFollowTheirPrototypeThroughTheBilinearMap)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const auto fc : { 30.0, 800.0, 15000.0 })
            for (const auto gain : { -24.0, -6.0, 3.0, 18.0 })
                for (const auto type : { FilterType::lowShelf, FilterType::highShelf })
                    for (int slope = 2; slope <= 8; ++slope)
                    {
                        const auto set = designFilter (type, fc, gain, 0.70710678, slope, sampleRate);
                        // Each order adds 6 dB/oct. Sections are second-order, so the count rounds
                        // up: order 3 needs (3 + 1) / 2 = 2 sections.
                        const auto order = slopeDbPerOctave (slope) / 6;
                        EXPECT_EQ (set.count, (order + 1) / 2) << "sections of order " << order;

                        // The sweep steps by 10 % from 20 Hz to 0.45 fs. ASSERT stops at the first
                        // mismatch instead of reporting every point of every loop.
                        for (auto f = 20.0; f <= 0.45 * sampleRate; f *= 1.1)
                            ASSERT_NEAR (test::magnitudeDb (set, f, sampleRate),
                                         butterworthShelfDb (type == FilterType::lowShelf, f, fc, gain, order, sampleRate), 1e-6)
                                << (type == FilterType::lowShelf ? "low" : "high") << " shelf " << slopeDbPerOctave (slope) << " dB/oct, "
                                << gain << " dB at " << fc << " Hz, fs " << sampleRate << ", at " << f << " Hz";
                    }
}

TEST (ShelfDesign, ButterworthShelfQShapesOnlyTheFirstSection)
{
    // Slope index 3 gives at least two sections, which the comparison below reads.
    const auto plain = designFilter (FilterType::lowShelf, 1000.0, 12.0, 0.70710678, 3, 48000.0);
    const auto resonant = designFilter (FilterType::lowShelf, 1000.0, 12.0, 3.0, 3, 48000.0);

    EXPECT_NE (plain.sections[0].a1, resonant.sections[0].a1) << "Q 3 changes the first section";
    EXPECT_EQ (plain.sections[1].a1, resonant.sections[1].a1) << "Q 3 leaves the second section";
    // Q only reshapes the transition, so the DC plateau stays at the full 12 dB.
    EXPECT_NEAR (test::magnitudeDb (resonant, 0.0, 48000.0), 12.0, 1e-9) << "the shelf plateau is kept";
}

TEST (ShelfDesign, CookbookShelvesReachTheirPlateaus)
{
    // Starting from an empty set, addRbjShelf adds exactly one section.
    CoefficientSet low;
    addRbjShelf (low, 48000.0, 1000.0, 9.0, FilterType::lowShelf, 0.7);
    EXPECT_EQ (low.count, 1);
    EXPECT_NEAR (test::magnitudeDb (low, 0.0, 48000.0), 9.0, 1e-9) << "low shelf at DC";
    EXPECT_NEAR (test::magnitudeDb (low, 24000.0, 48000.0), 0.0, 1e-9) << "low shelf at Nyquist";
    // At its corner the cookbook shelf sits at half its gain in dB: 4.5 of 9.
    EXPECT_NEAR (test::magnitudeDb (low, 1000.0, 48000.0), 4.5, 1e-9) << "low shelf at its frequency";

    CoefficientSet high;
    // A cut on a high shelf mirrors the low-shelf case: 0 dB at DC and the full gain at Nyquist.
    addRbjShelf (high, 48000.0, 1000.0, -9.0, FilterType::highShelf, 0.7);
    EXPECT_NEAR (test::magnitudeDb (high, 0.0, 48000.0), 0.0, 1e-9) << "high shelf at DC";
    EXPECT_NEAR (test::magnitudeDb (high, 24000.0, 48000.0), -9.0, 1e-9) << "high shelf at Nyquist";
    EXPECT_NEAR (test::magnitudeDb (high, 1000.0, 48000.0), -4.5, 1e-9) << "high shelf at its frequency";
}

} // namespace
} // namespace quirn

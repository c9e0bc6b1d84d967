/*
 * Checks the matched designs against their analog prototypes. dampedPoles must place the poles
 * that z = e^s gives for the s-plane roots. The first- and second-order sections must reproduce
 * the prototype magnitude at DC, at Nyquist and, for the second order, at a chosen matching
 * frequency. The peak design must hit the prototype gain at its centre while staying at 0 dB at
 * DC. Each test wraps its single BiquadSection in a CoefficientSet through single(), so that
 * cascadeMagnitude can measure it.
 */
#include <gtest/gtest.h>

#include "MagnitudeProbe.h"
#include "equalizer/engine/BandPrototypes.h"
#include "equalizer/engine/MatchedDesign.h"

#include <complex>

namespace quirn
{
namespace
{

// cascadeMagnitude takes a whole CoefficientSet, so each section under test becomes a one-section
// cascade.
CoefficientSet single (const BiquadSection& section)
{
    CoefficientSet set;
    addSection (set, section);
    return set;
}

TEST (MatchedDesign, DampedPolesAreTheImpulseInvariantPoles)
{
    // The zeta values cover three cases. At 0.1 and 0.7 the square root is imaginary and the poles
    // form a conjugate pair. At 1.0 the two poles coincide. At 2.5 both poles are real and
    // distinct.
    for (const auto zeta : { 0.1, 0.7, 1.0, 2.5 })
    {
        BiquadSection section;
        dampedPoles (section, 0.3, zeta);

        // The s-plane roots of s^2 + 2 zeta w s + w^2, mapped by z = e^s.
        const auto root = std::sqrt (std::complex<double> (zeta * zeta - 1.0, 0.0));
        // With w = 0.3, zeta 2.5 gives root = sqrt(5.25) ≈ 2.291. The poles are then exp(-0.063) ≈
        // 0.939 and exp(-1.437) ≈ 0.238.
        const auto p1 = std::exp (0.3 * (-zeta + root));
        const auto p2 = std::exp (0.3 * (-zeta - root));
        // The denominator is 1 + a1 z^-1 + a2 z^-2, so a1 is minus the pole sum and a2 is the pole
        // product. For a conjugate pair the imaginary parts cancel, so .real() drops nothing.
        EXPECT_NEAR (section.a1, -(p1 + p2).real(), 1e-12) << "a1 at zeta " << zeta;
        EXPECT_NEAR (section.a2, (p1 * p2).real(), 1e-12) << "a2 at zeta " << zeta;
    }
}

TEST (MatchedDesign, FirstOrderMatchesDcAndNyquist)
{
    const AnalogFirstOrder prototype { 3.0, 0.5, 2.0 };
    const auto set = single (matchedFirstOrder (prototype, 2000.0, 48000.0));

    EXPECT_NEAR (cascadeMagnitude (set, 0.0), test::firstOrderMagnitude (prototype, 0.0), 1e-12) << "at DC";
    // At Nyquist the prototype's normalised frequency is fs / (2 fc) = 48000 / 4000 = 12.
    EXPECT_NEAR (cascadeMagnitude (set, test::pi), test::firstOrderMagnitude (prototype, 12.0), 1e-12) << "at Nyquist";
    // The prototype pole 2.0 maps to exp(-2π · 2000 · 2 / 48000) = exp(-π/6) ≈ 0.592, so a1 ≈
    // -0.592.
    EXPECT_NEAR (set.sections[0].a1, -std::exp (-2.0 * test::pi * 2000.0 * 2.0 / 48000.0), 1e-15) << "impulse-invariant pole";
}

TEST (MatchedDesign, SecondOrderMatchesDcNyquistAndTheMatchingFrequency)
{
    const AnalogBiquad prototype { 0.5, 0.8, 2.0, 1.1, 1.0 };
    // The 5 kHz matching frequency is a third point, besides DC and Nyquist, where the digital
    // magnitude must equal the analog one.
    const auto set = single (matchedSecondOrder (prototype, 3000.0, 48000.0, 5000.0));

    EXPECT_NEAR (cascadeMagnitude (set, 0.0), std::sqrt (analogMagnitudeSquared (prototype, 0.0)), 1e-9) << "at DC";
    // Nyquist in prototype units is 24000 / 3000 = 8.
    EXPECT_NEAR (cascadeMagnitude (set, test::pi), std::sqrt (analogMagnitudeSquared (prototype, 8.0)), 1e-9) << "at Nyquist";
    EXPECT_NEAR (cascadeMagnitude (set, 2.0 * test::pi * 5000.0 / 48000.0),
                 std::sqrt (analogMagnitudeSquared (prototype, 5000.0 / 3000.0)), 1e-9) << "at 5 kHz";
}

TEST (MatchedDesign, PeakReachesThePrototypePeakAtItsFrequency)
{
    // The centres run from 50 Hz up to 21 kHz, just below the 22.05 kHz Nyquist, and each is tried
    // with a cut and a boost.
    for (const auto fc : { 50.0, 3000.0, 15000.0, 21000.0 })
        for (const auto gain : { -18.0, 6.0 })
        {
            const auto set = single (matchedPeak (bellPrototype (gain, 2.0), fc, 44100.0));
            EXPECT_NEAR (test::magnitudeDb (set, fc, 44100.0), gain, 1e-6) << gain << " dB peak at " << fc << " Hz";
            // The bell prototype has unity gain at DC, so the digital peak must leave 0 Hz at
            // exactly 0 dB.
            EXPECT_NEAR (test::magnitudeDb (set, 0.0, 44100.0), 0.0, 1e-9) << gain << " dB peak at " << fc << " Hz, at DC";
        }
}

} // namespace
} // namespace quirn

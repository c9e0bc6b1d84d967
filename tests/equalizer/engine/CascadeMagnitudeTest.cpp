/*
 * Checks the magnitude helpers against direct complex evaluation of the same transfer functions.
 * For the digital sections z = e^(-jw), and a cascade's magnitude is the product of each section's
 * |H(z)|. The analog prototype is evaluated at s = jx and compared as a squared magnitude.
 */
#include <gtest/gtest.h>

#include "MagnitudeProbe.h"
#include "equalizer/engine/AnalogPrototypes.h"

#include <complex>

namespace quirn
{
namespace
{

TEST (CascadeMagnitude, EmptySetIsUnityEverywhere)
{
    CoefficientSet set;
    // After the reset no section is added, and the set must read as exactly 1 at every frequency.
    resetCoefficientSet (set);

    for (const auto w : { 0.0, 0.3, 1.0, 2.5, test::pi })
        EXPECT_EQ (cascadeMagnitude (set, w), 1.0) << "empty set at w = " << w;
}

TEST (CascadeMagnitude, MultipliesTheSectionsTransferFunctions)
{
    CoefficientSet set;
    resetCoefficientSet (set);
    addSection (set, { 0.5, -0.2, 0.1, -0.6, 0.3 });
    addSection (set, { 1.2, 0.4, 0.0, 0.25, 0.0 });

    for (const auto w : { 0.0, 0.1, 1.3, 3.0 })
    {
        // z = e^(-jw), so z and z squared stand for the one- and two-sample delays in the quotient
        // below.
        const auto z = std::polar (1.0, -w);
        auto expected = 1.0;
        for (int i = 0; i < set.count; ++i)
        {
            const auto& s = set.sections[i];
            expected *= std::abs ((s.b0 + s.b1 * z + s.b2 * z * z) / (1.0 + s.a1 * z + s.a2 * z * z));
        }
        EXPECT_NEAR (cascadeMagnitude (set, w), expected, 1e-12) << "two sections at w = " << w;
    }
}

TEST (CascadeMagnitude, BiquadMagnitudeUsesTheDelaysGiven)
{
    // The test expects the point's two delays to equal e^(-j0.7) and its square, the same z as the
    // next line.
    const auto point = unitCirclePoint (0.7);
    const auto z = std::polar (1.0, -0.7);
    const auto expected = std::abs ((1.0 + 0.5 * z + 0.25 * z * z) / (1.0 - 0.5 * z + 0.2 * z * z));
    EXPECT_NEAR (biquadMagnitude (1.0, 0.5, 0.25, -0.5, 0.2, point.delay1, point.delay2), expected, 1e-12);
}

TEST (AnalogMagnitudeSquared, EvaluatesThePrototypeOnTheImaginaryAxis)
{
    const AnalogBiquad prototype { 2.0, 0.5, 3.0, 0.7, 1.5 };
    for (const auto x : { 0.0, 0.5, 1.0, 4.0 })
    {
        const std::complex<double> s (0.0, x);
        const auto h = (2.0 * s * s + 0.5 * s + 3.0) / (s * s + 0.7 * s + 1.5);
        EXPECT_NEAR (analogMagnitudeSquared (prototype, x), std::norm (h), 1e-12) << "at x = " << x;
    }
}

} // namespace
} // namespace quirn

#pragma once

#include "CoefficientSet.h"
#include "ComplexArithmetic.h"

#include <complex>

namespace quirn
{

/** The root inside the unit circle of s = 4 z / (1 - z)^2: maps a factor 1 + s phi of a squared
    magnitude in phi = sin^2(w/2) to the factor |1 - z e^(-j w)|^2 (up to a constant). */
inline std::complex<double> mapPole (std::complex<double> s) noexcept
{
    const auto r = principalSqrt (s + 1.0);
    const auto z1 = quotient (s, s + 2.0 + 2.0 * r);
    const auto other = s + 2.0 - 2.0 * r;

    if (other == 0.0)
        return z1;

    // Comparing squared magnitudes picks the same root as comparing magnitudes.
    const auto z2 = quotient (s, other);
    return squaredMagnitude (z2) < squaredMagnitude (z1) ? z2 : z1;
}

/** Appends a Butterworth low or high cut of order 1..16 (clamped), designed in the squared
    magnitude domain through a warping exact at the cut frequency and at its 40 dB point.
    Frequency and Q are taken as given (already clamped). */
void addButterworthCut (CoefficientSet& set, bool isLowCut, double frequency, double q, int order,
                        double sampleRate) noexcept;

} // namespace quirn

#pragma once

#include "CoefficientSet.h"

#include <complex>

namespace quirn
{

/** The root inside the unit circle of s = 4 z / (1 - z)^2: maps a factor 1 + s phi of a squared
    magnitude in phi = sin^2(w/2) to the factor |1 - z e^(-j w)|^2 (up to a constant). */
std::complex<double> mapPole (std::complex<double> s) noexcept;

/** Appends a Butterworth low or high cut of order 1..16 (clamped), designed in the squared
    magnitude domain through a warping exact at the cut frequency and at its 40 dB point.
    Frequency and Q are taken as given (already clamped). */
void addButterworthCut (CoefficientSet& set, bool isLowCut, double frequency, double q, int order,
                        double sampleRate) noexcept;

} // namespace quirn

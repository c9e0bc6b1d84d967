#pragma once

#include "equalizer/engine/AnalogPrototypes.h"
#include "equalizer/engine/CascadeMagnitude.h"

#include <cmath>
#include <complex>

namespace quirn::test
{

constexpr double pi = 3.14159265358979323846;

/** Magnitude of a design in dB at a frequency in Hz. */
inline double magnitudeDb (const CoefficientSet& set, double frequency, double sampleRate)
{
    return 20.0 * std::log10 (cascadeMagnitude (set, 2.0 * pi * frequency / sampleRate));
}

/** |H(j x)| of a first-order prototype. */
inline double firstOrderMagnitude (const AnalogFirstOrder& p, double x)
{
    const std::complex<double> s (0.0, x);
    return std::abs ((p.num1 * s + p.num0) / (s + p.pole));
}

/** Largest modulus of the poles of one section. */
inline double poleRadius (const BiquadSection& s)
{
    const auto discriminant = s.a1 * s.a1 - 4.0 * s.a2;
    if (discriminant >= 0.0)
    {
        const auto root = std::sqrt (discriminant);
        return std::max (std::abs (-s.a1 + root), std::abs (-s.a1 - root)) / 2.0;
    }
    return std::sqrt (s.a2);
}

} // namespace quirn::test

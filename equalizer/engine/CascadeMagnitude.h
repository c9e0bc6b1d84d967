#pragma once

#include "CoefficientSet.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace quirn
{

/** A point on the unit circle as the two delays see it: z^-1 = e^(-j w), z^-2 = e^(-2 j w). */
struct UnitCirclePoint
{
    std::complex<double> delay1;   ///< e^(-j w)
    std::complex<double> delay2;   ///< e^(-2 j w)
};

/** The delays at w radians per sample. */
inline UnitCirclePoint unitCirclePoint (double w) noexcept
{
    return { std::polar (1.0, -w), std::polar (1.0, -2.0 * w) };
}

/** |(b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2)|^2 with the delays given by the caller. */
inline double biquadMagnitudeSquared (double b0, double b1, double b2, double a1, double a2,
                                      std::complex<double> delay1, std::complex<double> delay2) noexcept
{
    // Real arithmetic: the complex operators' NaN recovery is not needed for finite delays.
    const auto numeratorReal = b0 + b1 * delay1.real() + b2 * delay2.real();
    const auto numeratorImag = b1 * delay1.imag() + b2 * delay2.imag();
    const auto denominatorReal = 1.0 + a1 * delay1.real() + a2 * delay2.real();
    const auto denominatorImag = a1 * delay1.imag() + a2 * delay2.imag();
    return (numeratorReal * numeratorReal + numeratorImag * numeratorImag)
         / (denominatorReal * denominatorReal + denominatorImag * denominatorImag);
}

/** |(b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2)| with the delays given by the caller. */
inline double biquadMagnitude (double b0, double b1, double b2, double a1, double a2,
                               std::complex<double> delay1, std::complex<double> delay2) noexcept
{
    return std::sqrt (biquadMagnitudeSquared (b0, b1, b2, a1, a2, delay1, delay2));
}

/** The product over a set's sections of sectionValue (b0, b1, b2, a1, a2, z^-1, z^-2) at a point
    of the unit circle; 1 for an empty set. */
template <typename SectionValue>
double productOverSections (const CoefficientSet& set, const UnitCirclePoint& point,
                            const SectionValue& sectionValue) noexcept
{
    const auto count = std::min (set.count, CoefficientSet::maxSections);
    auto product = 1.0;

    for (int i = 0; i < count; ++i)
    {
        const auto& s = set.sections[i];
        product *= sectionValue (s.b0, s.b1, s.b2, s.a1, s.a2, point.delay1, point.delay2);
    }

    return product;
}

/** Linear magnitude of a set at a given point of the unit circle; 1 for an empty set. */
inline double cascadeMagnitudeAt (const CoefficientSet& set, const UnitCirclePoint& point) noexcept
{
    return productOverSections (set, point, biquadMagnitude);
}

/** Linear magnitude of a set at e^(j w), w in radians per sample; 1 for an empty set. */
inline double cascadeMagnitude (const CoefficientSet& set, double w) noexcept
{
    if (set.count <= 0)
        return 1.0;

    return cascadeMagnitudeAt (set, unitCirclePoint (w));
}

} // namespace quirn

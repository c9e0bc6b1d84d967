#pragma once

namespace quirn
{

/** s-domain second-order prototype in frequency normalised to the band frequency:
    H(s) = (num2 s^2 + num1 s + num0) / (s^2 + den1 s + den0). */
struct AnalogBiquad
{
    double num2 = 0.0;
    double num1 = 0.0;
    double num0 = 1.0;
    double den1 = 0.0;
    double den0 = 1.0;
};

/** s-domain first-order prototype in normalised frequency: H(s) = (num1 s + num0) / (s + pole). */
struct AnalogFirstOrder
{
    double num1 = 0.0;
    double num0 = 1.0;
    double pole = 1.0;
};

/** |H(j x)|^2 of a second-order prototype at normalised frequency x. */
inline double analogMagnitudeSquared (const AnalogBiquad& prototype, double x) noexcept
{
    const auto xx = x * x;
    const auto numeratorReal = prototype.num0 - prototype.num2 * xx;
    const auto numeratorImag = prototype.num1 * x;
    const auto denominatorReal = prototype.den0 - xx;
    const auto denominatorImag = prototype.den1 * x;
    return (numeratorReal * numeratorReal + numeratorImag * numeratorImag)
         / (denominatorReal * denominatorReal + denominatorImag * denominatorImag);
}

} // namespace quirn

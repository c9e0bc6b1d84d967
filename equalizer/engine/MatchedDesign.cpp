#include "MatchedDesign.h"

#include <algorithm>
#include <cmath>

namespace quirn
{
namespace
{
constexpr double pi = 3.14159265358979323846;

/** The squared-magnitude coefficients of the denominator in phi = sin^2(w/2):
    |D|^2 = A0 (1 - phi) + A1 phi + A2 4 phi (1 - phi). */
struct DenominatorPowers
{
    double a0, a1, a2;
};

DenominatorPowers denominatorPowers (const BiquadSection& s) noexcept
{
    const auto dc = 1.0 + s.a1 + s.a2;
    const auto nyquist = 1.0 - s.a1 + s.a2;
    return { dc * dc, nyquist * nyquist, -4.0 * s.a2 };
}

void setPrototypePoles (BiquadSection& section, const AnalogBiquad& prototype, double w0) noexcept
{
    const auto w = std::sqrt (prototype.den0);
    const auto zeta = prototype.den1 / (2.0 * w);
    dampedPoles (section, w0 * w, zeta);
}

/** Numerator from its DC and Nyquist magnitudes s0, s1 and its phi (1 - phi) term b2. */
void setNumerator (BiquadSection& section, double s0, double s1, double b2) noexcept
{
    const auto w = (s0 + s1) / 2.0;
    const auto b2Limited = std::max (b2, -w * w);
    section.b0 = (w + std::sqrt (w * w + b2Limited)) / 2.0;
    section.b1 = (s0 - s1) / 2.0;
    section.b2 = section.b0 == 0.0 ? 0.0 : -b2Limited / (4.0 * section.b0);
}
} // namespace

void dampedPoles (BiquadSection& section, double w, double zeta) noexcept
{
    if (zeta <= 1.0)
    {
        const auto r = std::exp (-zeta * w);
        section.a1 = -2.0 * r * std::cos (w * std::sqrt (1.0 - zeta * zeta));
        section.a2 = r * r;
    }
    else
    {
        const auto d = zeta + std::sqrt (zeta * zeta - 1.0);
        const auto slow = std::exp (-w / d);
        const auto fast = std::exp (-w * d);
        section.a1 = -(slow + fast);
        section.a2 = slow * fast;
    }
}

BiquadSection matchedFirstOrder (const AnalogFirstOrder& prototype, double frequency, double sampleRate) noexcept
{
    const auto d = std::exp (-2.0 * pi * frequency * prototype.pole / sampleRate);
    const auto dcTarget = std::abs (prototype.num0 / prototype.pole) * (1.0 - d);

    // |H (j y)| in real arithmetic at y, the normalised Nyquist frequency.
    const auto y = sampleRate / (2.0 * frequency);
    const auto yy = y * y;
    const auto nyquistTarget = std::sqrt ((prototype.num0 * prototype.num0 + prototype.num1 * prototype.num1 * yy)
                                          / (prototype.pole * prototype.pole + yy))
                             * (1.0 + d);

    return { (dcTarget + nyquistTarget) / 2.0, (dcTarget - nyquistTarget) / 2.0, 0.0, -d, 0.0 };
}

BiquadSection matchedSecondOrder (const AnalogBiquad& prototype, double frequency, double sampleRate,
                                  double matchingFrequency) noexcept
{
    BiquadSection section;
    setPrototypePoles (section, prototype, 2.0 * pi * frequency / sampleRate);
    const auto powers = denominatorPowers (section);

    const auto sine = std::sin (pi * matchingFrequency / sampleRate);
    const auto phi1 = sine * sine;
    const auto phi0 = 1.0 - phi1;
    const auto phi2 = 4.0 * phi0 * phi1;

    const auto r0 = analogMagnitudeSquared (prototype, 0.0) * powers.a0;
    const auto r1 = analogMagnitudeSquared (prototype, sampleRate / (2.0 * frequency)) * powers.a1;
    const auto matched = analogMagnitudeSquared (prototype, matchingFrequency / frequency)
                       * (powers.a0 * phi0 + powers.a1 * phi1 + powers.a2 * phi2);
    const auto b2 = (matched - r0 * phi0 - r1 * phi1) / phi2;

    setNumerator (section, std::sqrt (std::max (r0, 0.0)), std::sqrt (std::max (r1, 0.0)), b2);
    return section;
}

BiquadSection matchedPeak (const AnalogBiquad& prototype, double frequency, double sampleRate) noexcept
{
    BiquadSection section;
    const auto w0 = 2.0 * pi * frequency / sampleRate;
    setPrototypePoles (section, prototype, w0);
    const auto powers = denominatorPowers (section);

    // With wc <= 0.98 pi, asin (sqrt (phi1)) is wc / 2 and sqrt (phi0 phi1) is sin (wc / 2) cos (wc / 2):
    // the matching point is x = 2 k wc / 2, exactly 1 below 0.98 pi, and no inverse sine is needed.
    const auto wc = std::min (w0, 0.98 * pi);
    const auto halfSine = std::sin (wc / 2.0);
    const auto halfCosine = std::cos (wc / 2.0);
    const auto phi1 = halfSine * halfSine;
    const auto phi0 = 1.0 - phi1;

    const auto k = sampleRate / (2.0 * pi * frequency);
    const auto x = wc < w0 ? k * wc : 1.0;
    const auto xx = x * x;

    const auto numeratorReal = prototype.num0 - prototype.num2 * xx;
    const auto denominatorReal = prototype.den0 - xx;
    const auto numeratorPower = numeratorReal * numeratorReal + prototype.num1 * prototype.num1 * xx;
    const auto denominatorPower = denominatorReal * denominatorReal + prototype.den1 * prototype.den1 * xx;
    const auto gainPower = numeratorPower / denominatorPower;

    const auto gainSlope = ((prototype.num1 * prototype.num1 - 2.0 * prototype.num2 * numeratorReal) * denominatorPower
                            - (prototype.den1 * prototype.den1 - 2.0 * denominatorReal) * numeratorPower)
                         / (denominatorPower * denominatorPower);
    const auto xxSlope = 2.0 * k * k * wc / (halfSine * halfCosine);

    const auto q = powers.a0 * phi0 + powers.a1 * phi1 + 4.0 * powers.a2 * phi0 * phi1;
    const auto qSlope = powers.a1 - powers.a0 + 4.0 * powers.a2 * (1.0 - 2.0 * phi1);

    const auto r1 = gainPower * q;
    const auto r2 = gainSlope * xxSlope * q + gainPower * qSlope;

    const auto b0 = analogMagnitudeSquared (prototype, 0.0) * powers.a0;
    const auto b2 = (r1 - b0 - r2 * phi1) / (4.0 * phi1 * phi1);
    const auto b1 = r2 + b0 - 4.0 * (phi0 - phi1) * b2;

    setNumerator (section, std::sqrt (std::max (b0, 0.0)), std::sqrt (std::max (b1, 0.0)), b2);
    return section;
}

} // namespace quirn

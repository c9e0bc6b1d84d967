/*
 * Appends Butterworth low and high cuts to a coefficient set as biquad sections: one first-order
 * section for an odd order, then order/2 second-order ones, the last with its Q scaled by the
 * band's Q. Poles come from a squared-magnitude prototype in phi = sin^2(w/2), warped to match at
 * the cut and its 40 dB point, and mapPole turns each into a z-plane pole.
 */
#include "CutDesign.h"

#include "ButterworthAngles.h"
#include "ComplexArithmetic.h"

#include <algorithm>
#include <cmath>

namespace quirn
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double butterworthQ = 0.70710678;

/** (sin x / x)^2, with its series where the quotient loses precision. */
double squaredSinc (double x) noexcept
{
    // Below 1e-6 the series 1 - x^2/3 replaces the quotient, which would be 0/0 at x = 0.
    if (x < 1e-6)
        return 1.0 - x * x / 3.0;

    const auto sinc = std::sin (x) / x;
    return sinc * sinc;
}

/** The Q of second-order section i (1-based) of an order-N Butterworth cut. */
double sectionQ (int order, int i) noexcept
{
    // Even orders take the odd angle indices 2i - 1, odd orders the even ones 2i.
    return 1.0 / (2.0 * butterworthCosine (order, order % 2 == 0 ? 2 * i - 1 : 2 * i));
}
} // namespace

void addButterworthCut (CoefficientSet& set, bool isLowCut, double frequency, double q, int order,
                        double sampleRate) noexcept
{
    const auto n = std::clamp (order, 1, 16);
    const auto sections = n / 2;

    // The band's Q sets the resonance of the sharpest (last) section.
    const auto sharpestScale = q / butterworthQ;

    // The warping is exact at fc and at fr, where the prototype is 40 dB down.
    const auto ratio = std::pow (9999.0, 1.0 / (2.0 * n));
    // ratio^(2n) is 9999, so the prototype's power there is 1/10000, 40 dB down; for example,
    // order 2 at 1 kHz gives a ratio near 10 and a low cut reference near 100 Hz. A high cut's
    // reference is held within 90% of the way to Nyquist.
    const auto reference = isLowCut ? frequency / ratio
                                    : std::min (frequency + 0.9 * (sampleRate / 2.0 - frequency), ratio * frequency);

    const auto c = pi * frequency / sampleRate;
    const auto d = pi * reference / sampleRate;
    const auto e = squaredSinc (c);
    const auto f = squaredSinc (d);
    const auto warpI = std::clamp ((e - f) / (e * f * (d * d - c * c)), -1.0, 0.999999);

    const auto sineC = std::sin (c);
    const auto sineCSquared = sineC * sineC;
    const auto warpJ = (1.0 - warpI * sineCSquared) / sineCSquared;
    const auto nyquistX = warpJ / (1.0 - warpI);
    const auto highCutZero = mapPole (-warpI).real();

    if (n % 2 == 1)
    {
        const auto p = mapPole (warpJ - warpI).real();
        BiquadSection section { 0.0, 0.0, 0.0, -p, 0.0 };

        if (isLowCut)
        {
            section.b0 = std::sqrt (nyquistX / (nyquistX + 1.0)) * (1.0 + p) / 2.0;
            section.b1 = -section.b0;
        }
        else
        {
            // Unity gain at DC: numerator b0 (1 - highCutZero) over denominator 1 - p.
            section.b0 = (1.0 - p) / (1.0 - highCutZero);
            section.b1 = -section.b0 * highCutZero;
        }

        addSection (set, section);
    }

    for (int i = 1; i <= sections; ++i)
    {
        const auto qi = sectionQ (n, i) * (i == sections ? sharpestScale : 1.0);
        const auto inverseQSquared = 1.0 / (qi * qi);

        const auto cc = (inverseQSquared - 2.0) * warpJ;
        const auto dd = cc - 2.0 * warpI;
        // Roots of s^2 - dd s + (warpI^2 - cc warpI + warpJ^2); a negative discriminant gives a
        // complex pair, and the real parts of the mapped poles' sum and product supply a1 and a2.
        const auto root = principalSqrt (dd * dd - 4.0 * (warpI * warpI - cc * warpI + warpJ * warpJ));
        const auto z1 = mapPole ((dd + root) / 2.0);
        const auto z2 = mapPole ((dd - root) / 2.0);

        BiquadSection section;
        section.a1 = -(z1 + z2).real();
        section.a2 = (z1 * z2).real();

        if (isLowCut)
        {
            section.b0 = nyquistX / std::sqrt (nyquistX * inverseQSquared + (1.0 - nyquistX) * (1.0 - nyquistX))
                       * (1.0 - section.a1 + section.a2) / 4.0;
            section.b1 = -2.0 * section.b0;
            section.b2 = section.b0;
        }
        else
        {
            const auto zeroFactor = 1.0 - highCutZero;
            // Unity DC gain: the double zero gives b0 (1 - highCutZero)^2 at z = 1, over 1 + a1 +
            // a2.
            section.b0 = (1.0 + section.a1 + section.a2) / (zeroFactor * zeroFactor);
            section.b1 = -2.0 * section.b0 * highCutZero;
            section.b2 = section.b0 * highCutZero * highCutZero;
        }

        addSection (set, section);
    }
}

} // namespace quirn

#pragma once

// The matched designs' formulas, written once for one section (ScalarLane) and for a vector
// of sections side by side (a VectorLane), so that a bell designed in a lane has the bits
// of the same bell designed alone. Included after LaneMath.h, for the same reason and in the
// same way: everything here has internal linkage.

#include "equalizer/engine/LaneMath.h"

#include <cstring>

namespace quirn
{
namespace
{
template <typename Value>
struct SectionLanes
{
    Value b0, b1, b2, a1, a2;
};

// H(s) = (num2 s^2 + num1 s + num0) / (s^2 + den1 s + den0), as AnalogBiquad.
template <typename Value>
struct PrototypeLanes
{
    Value num2, num1, num0, den1, den0;
};

constexpr double lanePi = 3.14159265358979323846;

// a1 and a2 of the impulse-invariant denominator of s^2 + 2 zeta w s + w^2, zeta <= 1.
template <typename Lane>
inline LanePair<typename Lane::Value> underdampedPoleLanes (typename Lane::Value w, typename Lane::Value zeta)
{
    const auto r = exponential<Lane> (-zeta * w);
    return { -2.0 * r * cosine<Lane> (w * Lane::squareRoot (1.0 - zeta * zeta)), r * r };
}

// The same for zeta > 1: two real poles.
template <typename Lane>
inline LanePair<typename Lane::Value> overdampedPoleLanes (typename Lane::Value w, typename Lane::Value zeta)
{
    const auto d = zeta + Lane::squareRoot (zeta * zeta - 1.0);
    const auto slow = exponential<Lane> (-w / d);
    const auto fast = exponential<Lane> (-w * d);
    return { -(slow + fast), slow * fast };
}

// a1 and a2 of the impulse-invariant denominator of s^2 + 2 zeta w s + w^2. Only the cases
// some lane has are computed; each lane takes its own, so its neighbours do not change it.
template <typename Lane>
inline LanePair<typename Lane::Value> dampedPoleLanes (typename Lane::Value w, typename Lane::Value zeta)
{
    if constexpr (Lane::single)
    {
        return zeta <= 1.0 ? underdampedPoleLanes<Lane> (w, zeta) : overdampedPoleLanes<Lane> (w, zeta);
    }
    else
    {
        const auto underdamped = zeta <= 1.0;
        if (Lane::everywhere (underdamped))
            return underdampedPoleLanes<Lane> (w, zeta);
        if (Lane::nowhere (underdamped))
            return overdampedPoleLanes<Lane> (w, zeta);
        return Lane::select (underdamped, underdampedPoleLanes<Lane> (w, zeta), overdampedPoleLanes<Lane> (w, zeta));
    }
}

// The prototype's poles at w0 radians per sample, into a1 and a2 of the section.
template <typename Lane>
inline void setPrototypePoleLanes (SectionLanes<typename Lane::Value>& section,
                                   const PrototypeLanes<typename Lane::Value>& prototype, typename Lane::Value w0)
{
    const auto w = Lane::squareRoot (prototype.den0);
    const auto zeta = prototype.den1 / (2.0 * w);
    const auto poles = dampedPoleLanes<Lane> (w0 * w, zeta);
    section.a1 = poles.first;
    section.a2 = poles.second;
}

// The squared-magnitude coefficients of the denominator in phi = sin^2(w/2):
// |D|^2 = A0 (1 - phi) + A1 phi + A2 4 phi (1 - phi).
template <typename Value>
struct DenominatorPowers
{
    Value a0, a1, a2;
};

template <typename Value>
inline DenominatorPowers<Value> denominatorPowerLanes (const SectionLanes<Value>& s)
{
    const Value dc = 1.0 + s.a1 + s.a2;
    const Value nyquist = 1.0 - s.a1 + s.a2;
    return { dc * dc, nyquist * nyquist, -4.0 * s.a2 };
}

// Numerator from its DC and Nyquist magnitudes s0, s1 and its phi (1 - phi) term b2.
template <typename Lane>
inline void setNumeratorLanes (SectionLanes<typename Lane::Value>& section, typename Lane::Value s0,
                               typename Lane::Value s1, typename Lane::Value b2)
{
    using V = typename Lane::Value;
    const V w = (s0 + s1) / 2.0;
    const V b2Limited = larger<Lane> (b2, -w * w);
    const V b0 = (w + Lane::squareRoot (w * w + b2Limited)) / 2.0;
    section.b0 = b0;
    section.b1 = (s0 - s1) / 2.0;
    section.b2 = Lane::select (b0 == 0.0, Lane::all (0.0), -b2Limited / (4.0 * b0));
}

// |H (j x)|^2 of the prototype from x^2.
template <typename Value>
inline Value prototypePower (const PrototypeLanes<Value>& p, Value xx)
{
    const Value numeratorReal = p.num0 - p.num2 * xx;
    const Value denominatorReal = p.den0 - xx;
    return (numeratorReal * numeratorReal + p.num1 * p.num1 * xx)
         / (denominatorReal * denominatorReal + p.den1 * p.den1 * xx);
}

// The peak section of matchedPeak: poles by impulse invariance, magnitude matched at DC and
// in value and slope at the band frequency (or at 0.98 pi when that lies beyond it).
template <typename Lane>
inline SectionLanes<typename Lane::Value> matchedPeakLanes (const PrototypeLanes<typename Lane::Value>& prototype,
                                                            typename Lane::Value frequency, double sampleRate)
{
    using V = typename Lane::Value;
    SectionLanes<V> section;
    const V w0 = 2.0 * lanePi * frequency / sampleRate;
    setPrototypePoleLanes<Lane> (section, prototype, w0);
    const auto powers = denominatorPowerLanes (section);

    // With wc <= 0.98 pi, asin (sqrt (phi1)) is wc / 2 and sqrt (phi0 phi1) is sin (wc / 2) cos (wc / 2):
    // the matching point is x = 2 k wc / 2, exactly 1 below 0.98 pi, and no inverse sine is needed.
    const V wc = smaller<Lane> (w0, Lane::all (0.98 * lanePi));
    const auto half = sineAndCosine<Lane> (wc / 2.0);
    const V phi1 = half.sine * half.sine;
    const V phi0 = 1.0 - phi1;

    const V k = sampleRate / (2.0 * lanePi * frequency);
    const V x = Lane::select (wc < w0, k * wc, Lane::all (1.0));
    const V xx = x * x;

    const V numeratorReal = prototype.num0 - prototype.num2 * xx;
    const V denominatorReal = prototype.den0 - xx;
    const V numeratorPower = numeratorReal * numeratorReal + prototype.num1 * prototype.num1 * xx;
    const V denominatorPower = denominatorReal * denominatorReal + prototype.den1 * prototype.den1 * xx;
    const V gainPower = numeratorPower / denominatorPower;

    const V gainSlope = ((prototype.num1 * prototype.num1 - 2.0 * prototype.num2 * numeratorReal) * denominatorPower
                         - (prototype.den1 * prototype.den1 - 2.0 * denominatorReal) * numeratorPower)
                      / (denominatorPower * denominatorPower);
    const V xxSlope = 2.0 * k * k * wc / (half.sine * half.cosine);

    const V q = powers.a0 * phi0 + powers.a1 * phi1 + 4.0 * powers.a2 * phi0 * phi1;
    const V qSlope = powers.a1 - powers.a0 + 4.0 * powers.a2 * (1.0 - 2.0 * phi1);

    const V r1 = gainPower * q;
    const V r2 = gainSlope * xxSlope * q + gainPower * qSlope;

    const V b0 = prototypePower (prototype, Lane::all (0.0)) * powers.a0;
    const V b2 = (r1 - b0 - r2 * phi1) / (4.0 * phi1 * phi1);
    const V b1 = r2 + b0 - 4.0 * (phi0 - phi1) * b2;

    setNumeratorLanes<Lane> (section, Lane::squareRoot (larger<Lane> (b0, Lane::all (0.0))),
                             Lane::squareRoot (larger<Lane> (b1, Lane::all (0.0))), b2);
    return section;
}

// The analog bell of peak gain 10^(gainDb/20) at the band frequency.
template <typename Lane>
inline PrototypeLanes<typename Lane::Value> bellPrototypeLanes (typename Lane::Value gainDb, typename Lane::Value q)
{
    constexpr double ln10 = 2.30258509299404568402;
    const auto a = exponential<Lane> (gainDb / 40.0 * ln10);
    const auto one = Lane::all (1.0);
    return { one, a / q, one, 1.0 / (a * q), one };
}

template <typename Value>
inline Value loadLanes (const double* from)
{
    Value v;
    std::memcpy (&v, from, sizeof (Value));
    return v;
}

template <typename Value>
inline void storeLanes (double* to, Value v)
{
    std::memcpy (to, &v, sizeof (Value));
}

// Designs the 12 dB/oct bells of bells.frequency, gainDb and q (each clamped as designFilter
// clamps it) into bells.b0..a2, one vector of lanes at a time, lanes 0..count-1 rounded up
// to whole vectors.
template <typename Lane, typename Bells>
inline void designBellGroups (Bells& bells, int count, double sampleRate)
{
    using V = typename Lane::Value;
    constexpr int width = int (sizeof (V) / sizeof (double));

    for (int first = 0; first < count; first += width)
    {
        const auto prototype = bellPrototypeLanes<Lane> (loadLanes<V> (bells.gainDb + first), loadLanes<V> (bells.q + first));
        const auto section = matchedPeakLanes<Lane> (prototype, loadLanes<V> (bells.frequency + first), sampleRate);
        storeLanes (bells.b0 + first, section.b0);
        storeLanes (bells.b1 + first, section.b1);
        storeLanes (bells.b2 + first, section.b2);
        storeLanes (bells.a1 + first, section.a1);
        storeLanes (bells.a2 + first, section.a2);
    }
}
} // namespace
} // namespace quirn

#pragma once

// The shelf match error's formulas (the turning points of both magnitudes, their values on the
// comparison grid, the error from their ranges), written once for one shelf (ScalarLane) and
// for shelves side by side (a VectorLane), so that a shelf compared in a lane has the bits of
// the same shelf compared alone. Included after MatchedLanes.h's instruction set is chosen, for
// the same reason and in the same way: everything here has internal linkage.

#include "equalizer/engine/MatchedLanes.h"

namespace quirn
{
namespace
{
// magnitude with the sign bit of sign, as std::copysign.
template <typename Lane>
inline typename Lane::Value copySign (typename Lane::Value magnitude, typename Lane::Value sign)
{
    constexpr auto signBit = std::uint64_t (1) << 63;
    return Lane::fromBits ((Lane::toBits (magnitude) & ~signBit) | (Lane::toBits (sign) & signBit));
}

// A ratio of two quadratics in t, (n0 + n1 t + n2 t^2) / (d0 + d1 t + d2 t^2), is monotonic
// between the real roots of (n2 d1 - n1 d2) t^2 + 2 (n2 d0 - n0 d2) t + (n1 d0 - n0 d1), the
// numerator of its derivative. Both roots; without real ones (or a double one) the first is
// the vertex, where a pair hidden by rounding would lie. Not a number or infinite where there
// is none.
template <typename Lane>
inline LanePair<typename Lane::Value> turningPointLanes (typename Lane::Value n0, typename Lane::Value n1,
                                                         typename Lane::Value n2, typename Lane::Value d0,
                                                         typename Lane::Value d1, typename Lane::Value d2)
{
    using V = typename Lane::Value;
    const V c2 = n2 * d1 - n1 * d2;
    const V c1 = 2.0 * (n2 * d0 - n0 * d2);
    const V c0 = n1 * d0 - n0 * d1;
    const V root = Lane::squareRoot (larger<Lane> (c1 * c1 - 4.0 * c2 * c0, Lane::all (0.0)));
    const V q = -0.5 * (c1 + copySign<Lane> (root, c1));
    return { q / c2, c0 / q };
}

// The frequencies (Hz) where the prototype's squared magnitude, a ratio of quadratics in f^2,
// may turn.
template <typename Lane>
inline LanePair<typename Lane::Value> analogTurnLanes (const PrototypeLanes<typename Lane::Value>& p,
                                                       typename Lane::Value frequency)
{
    const auto one = Lane::all (1.0);
    const auto t = turningPointLanes<Lane> (p.num0 * p.num0, p.num1 * p.num1 - 2.0 * p.num0 * p.num2, p.num2 * p.num2,
                                            p.den0 * p.den0, p.den1 * p.den1 - 2.0 * p.den0, one);
    return { frequency * Lane::squareRoot (larger<Lane> (t.first, Lane::all (0.0))),
             frequency * Lane::squareRoot (larger<Lane> (t.second, Lane::all (0.0))) };
}

// The values of phi = sin^2(w/2) where the section's squared magnitude may turn:
// |b0 + b1 z^-1 + b2 z^-2|^2 = (b0 + b1 + b2)^2 (1 - phi) + (b0 - b1 + b2)^2 phi - 16 b0 b2 phi (1 - phi).
template <typename Lane>
inline LanePair<typename Lane::Value> digitalTurnLanes (const SectionLanes<typename Lane::Value>& s)
{
    using V = typename Lane::Value;
    const V n0 = (s.b0 + s.b1 + s.b2) * (s.b0 + s.b1 + s.b2);
    const V n2 = 16.0 * s.b0 * s.b2;
    const V n1 = (s.b0 - s.b1 + s.b2) * (s.b0 - s.b1 + s.b2) - n0 - n2;
    const V d0 = (1.0 + s.a1 + s.a2) * (1.0 + s.a1 + s.a2);
    const V d2 = 16.0 * s.a2;
    const V d1 = (1.0 - s.a1 + s.a2) * (1.0 - s.a1 + s.a2) - d0 - d2;
    return turningPointLanes<Lane> (n0, n1, n2, d0, d1, d2);
}

// The prototype's squared magnitude at f Hz.
template <typename Value>
inline Value analogGridPower (const PrototypeLanes<Value>& p, Value f, Value frequency)
{
    const Value x = f / frequency;
    return prototypePower (p, x * x);
}

// The section's squared magnitude at the point of the unit circle where z^-1 = c1 - j s1 and
// z^-2 = c2 - j s2 (given as the delays' real and imaginary parts).
template <typename Value>
inline Value digitalGridPower (const SectionLanes<Value>& s, Value delay1Real, Value delay1Imag, Value delay2Real,
                               Value delay2Imag)
{
    const Value numeratorReal = s.b0 + s.b1 * delay1Real + s.b2 * delay2Real;
    const Value numeratorImag = s.b1 * delay1Imag + s.b2 * delay2Imag;
    const Value denominatorReal = 1.0 + s.a1 * delay1Real + s.a2 * delay2Real;
    const Value denominatorImag = s.a1 * delay1Imag + s.a2 * delay2Imag;
    return (numeratorReal * numeratorReal + numeratorImag * numeratorImag)
         / (denominatorReal * denominatorReal + denominatorImag * denominatorImag);
}

// Running range of squared magnitudes. The square root is monotonic, so taking it once at the
// end gives exactly the range of the magnitudes. A value that is not a number leaves it as it
// is, and so does a value seen twice: the range does not depend on the order or the repeats.
template <typename Lane>
struct PowerRangeLanes
{
    typename Lane::Value min, max;

    // Written out, so that it takes the instruction set of the file around it.
    PowerRangeLanes() : min (Lane::all (1e18)), max (Lane::all (0.0)) {}   // (1e9)^2, exact

    void add (typename Lane::Value value)
    {
        min = smaller<Lane> (min, value);
        max = larger<Lane> (max, value);
    }
};

// How far the digital range leaves the analog one, as a fraction (>= 0).
template <typename Lane>
inline typename Lane::Value matchErrorLanes (const PowerRangeLanes<Lane>& analog, const PowerRangeLanes<Lane>& digital)
{
    using V = typename Lane::Value;
    const V analogMin = Lane::squareRoot (analog.min);
    const V analogMax = Lane::squareRoot (analog.max);
    const V below = (analogMin - Lane::squareRoot (digital.min)) / larger<Lane> (analogMin, Lane::all (1e-12));
    const V above = (Lane::squareRoot (digital.max) - analogMax) / larger<Lane> (analogMax, Lane::all (1e-12));
    return larger<Lane> (larger<Lane> (Lane::all (0.0), below), above);
}
} // namespace
} // namespace quirn

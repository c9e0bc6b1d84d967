#pragma once

// The 12 dB/oct shelf's formulas (its analog prototype, the matched and the cookbook section,
// the blend between them), written once for one shelf (ScalarLane) and for shelves side by
// side (a VectorLane), so that a shelf designed in a lane has the bits of the same shelf
// designed alone. Included after MatchedLanes.h's instruction set is chosen, for the same
// reason and in the same way: everything here has internal linkage.
//
// A shelf's kind travels as a value, 1 for a low shelf and 0 for a high one, so that a vector
// holds both kinds side by side.

#include "equalizer/engine/MatchedLanes.h"

namespace quirn
{
namespace
{
constexpr double laneLn10 = 2.30258509299404568402;

// A shelf's gain 10^(gainDb/20) as its square root a and fourth root rootA.
template <typename Value>
struct ShelfGainLanes
{
    Value a, rootA;
};

template <typename Lane>
inline ShelfGainLanes<typename Lane::Value> shelfGainLanes (typename Lane::Value gainDb)
{
    return { exponential<Lane> (gainDb / 40.0 * laneLn10), exponential<Lane> (gainDb / 80.0 * laneLn10) };
}

// The analog cookbook shelf in frequency normalised to the shelf frequency: a low shelf has
// the gain below and 1 above, a high shelf the reverse.
template <typename Lane>
inline PrototypeLanes<typename Lane::Value> shelfPrototypeLanes (typename Lane::Value lowShelf,
                                                                 const ShelfGainLanes<typename Lane::Value>& gain,
                                                                 typename Lane::Value q)
{
    using V = typename Lane::Value;
    const V a = gain.a, rootA = gain.rootA;
    const auto low = lowShelf > 0.5;
    const V one = Lane::all (1.0);
    return { Lane::select (low, one, a * a), Lane::select (low, rootA / q, a * rootA / q), a,
             Lane::select (low, 1.0 / (rootA * q), rootA / q), Lane::select (low, 1.0 / a, a) };
}

// Second-order section with the prototype's poles by impulse invariance and its magnitude
// matched at DC, Nyquist and the matching frequency (Hz).
template <typename Lane>
inline SectionLanes<typename Lane::Value> matchedSecondOrderLanes (const PrototypeLanes<typename Lane::Value>& prototype,
                                                                   typename Lane::Value frequency, double sampleRate,
                                                                   typename Lane::Value matchingFrequency)
{
    using V = typename Lane::Value;
    SectionLanes<V> section;
    setPrototypePoleLanes<Lane> (section, prototype, 2.0 * lanePi * frequency / sampleRate);
    const auto powers = denominatorPowerLanes (section);

    const V sine = sineAndCosine<Lane> (lanePi * matchingFrequency / sampleRate).sine;
    const V phi1 = sine * sine;
    const V phi0 = 1.0 - phi1;
    const V phi2 = 4.0 * phi0 * phi1;

    const V nyquist = sampleRate / (2.0 * frequency);
    const V matching = matchingFrequency / frequency;
    const V r0 = prototypePower (prototype, Lane::all (0.0)) * powers.a0;
    const V r1 = prototypePower (prototype, nyquist * nyquist) * powers.a1;
    const V matched = prototypePower (prototype, matching * matching)
                    * (powers.a0 * phi0 + powers.a1 * phi1 + powers.a2 * phi2);
    const V b2 = (matched - r0 * phi0 - r1 * phi1) / phi2;

    setNumeratorLanes<Lane> (section, Lane::squareRoot (larger<Lane> (r0, Lane::all (0.0))),
                             Lane::squareRoot (larger<Lane> (r1, Lane::all (0.0))), b2);
    return section;
}

// The matched 12 dB/oct shelf of a prototype, matched at the shelf frequency or at 0.45 fs
// when that lies below it; frequency as clamped.
template <typename Lane>
inline SectionLanes<typename Lane::Value> matchedShelfLanes (const PrototypeLanes<typename Lane::Value>& prototype,
                                                             typename Lane::Value frequency, double sampleRate)
{
    return matchedSecondOrderLanes<Lane> (prototype, frequency, sampleRate,
                                          smaller<Lane> (Lane::all (0.45 * sampleRate), frequency));
}

// The cookbook shelf section; frequency and Q as clamped.
template <typename Lane>
inline SectionLanes<typename Lane::Value> cookbookShelfLanes (typename Lane::Value lowShelf, typename Lane::Value frequency,
                                                              const ShelfGainLanes<typename Lane::Value>& gain,
                                                              typename Lane::Value q, double sampleRate)
{
    using V = typename Lane::Value;
    const V a = gain.a;
    const auto w0 = sineAndCosine<Lane> (2.0 * lanePi * frequency / sampleRate);
    const V alpha = w0.sine / (2.0 * q);
    const V beta = 2.0 * gain.rootA * alpha;

    // A high shelf is the low one with the sign of every (a - 1) turned, which is exact.
    const V sign = Lane::select (lowShelf > 0.5, Lane::all (1.0), Lane::all (-1.0));
    const V t = sign * ((a - 1.0) * w0.cosine);
    const V m = sign * (a - 1.0);
    const V u = (a + 1.0) * w0.cosine;
    const V scale = 1.0 / ((a + 1.0) + t + beta);
    return { a * ((a + 1.0) - t + beta) * scale, 2.0 * a * (m - u) * scale, a * ((a + 1.0) - t - beta) * scale,
             -2.0 * (m + u) * scale, ((a + 1.0) + t - beta) * scale };
}

// 0 below 0.27 fs rising smoothly to 1 at 0.30 fs: how far the shelf has faded into the
// cookbook one by its frequency alone (as clamped).
template <typename Lane>
inline typename Lane::Value nearNyquistLanes (typename Lane::Value frequency, double sampleRate)
{
    using V = typename Lane::Value;
    const V t = smaller<Lane> (larger<Lane> ((frequency / sampleRate - 0.27) / 0.03, Lane::all (0.0)), Lane::all (1.0));
    return (3.0 - 2.0 * t) * t * t;
}

// How far the shelf fades into the cookbook one: smoothly from a match error of 0.0288 to
// 0.0559, and at least as far as near Nyquist.
template <typename Lane>
inline typename Lane::Value shelfBlendLanes (typename Lane::Value matchError, typename Lane::Value nearNyquist)
{
    using V = typename Lane::Value;
    const V t = smaller<Lane> (larger<Lane> ((matchError - 0.0288) / 0.0271, Lane::all (0.0)), Lane::all (1.0));
    return larger<Lane> ((3.0 - 2.0 * t) * t * t, nearNyquist);
}

// from moved towards to by blend: itself at 0 (or below), to exactly at 1 (or above).
template <typename Lane>
inline typename Lane::Value blendLanes (typename Lane::Value from, typename Lane::Value to, typename Lane::Value blend)
{
    return Lane::select (blend >= 1.0, to, Lane::select (blend <= 0.0, from, from + (to - from) * blend));
}

// The matched section moved towards the cookbook one by blend.
template <typename Lane>
inline SectionLanes<typename Lane::Value> blendSectionLanes (const SectionLanes<typename Lane::Value>& matched,
                                                             const SectionLanes<typename Lane::Value>& cookbook,
                                                             typename Lane::Value blend)
{
    return { blendLanes<Lane> (matched.b0, cookbook.b0, blend), blendLanes<Lane> (matched.b1, cookbook.b1, blend),
             blendLanes<Lane> (matched.b2, cookbook.b2, blend), blendLanes<Lane> (matched.a1, cookbook.a1, blend),
             blendLanes<Lane> (matched.a2, cookbook.a2, blend) };
}
} // namespace
} // namespace quirn

#pragma once

// The gain computer's formula, written once for a single lane (float, double and 64-bit word)
// and for vectors of lanes (the compiler's vector types), so that an offset computed beside
// others gives the bits of the same offset computed alone. A file built for a wider
// instruction set includes this after choosing it; everything here has internal linkage.

#include "equalizer/engine/DynamicGainLanes.h"

#include <cstdint>
#include <limits>
#include <type_traits>

namespace quirn
{
namespace
{
template <typename To, typename From>
inline To convertLanes (From v)
{
    if constexpr (std::is_arithmetic_v<From>)
        return static_cast<To> (v);
    else
        return __builtin_convertvector (v, To);
}

// whenTrue where the condition holds, else whenFalse.
template <typename Condition, typename Value>
inline Value selectLanes (Condition condition, Value whenTrue, Value whenFalse)
{
    return condition ? whenTrue : whenFalse;
}

// 20 log10 x in double precision, within about 1e-12 of the exact value: x a positive normal
// number, infinity or NaN (which pass through).
template <typename Double, typename Word>
inline Double decibelsOf (Double x)
{
    constexpr double sqrtTwo = 1.4142135623730951;
    constexpr double exponentBase = 4503599627370496.0 + 1023.0;   // 2^52 plus the exponent bias
    // 20 log10 2 and 20 log10 e.
    constexpr double decibelsPerOctave = 6.020599913279624;
    constexpr double decibelsPerNeper = 8.685889638065037;

    // x = 2^e m with m in [sqrt 1/2, sqrt 2]; the exponent's bits below those of 2^52 give e exactly.
    const Word bits = __builtin_bit_cast (Word, x);
    Double e = __builtin_bit_cast (Double, Word ((bits >> 52) | 0x4330000000000000u)) - exponentBase;
    Double m = __builtin_bit_cast (Double, Word ((bits & 0x000fffffffffffffu) | 0x3ff0000000000000u));
    const auto high = m > sqrtTwo;
    m = selectLanes (high, m * 0.5, m);
    e = selectLanes (high, e + 1.0, e);

    // ln m = 2 atanh s with s = (m - 1) / (m + 1), |s| < 0.1716: the series to s^13 leaves
    // less than 2e-12 of the result.
    const Double s = (m - 1.0) / (m + 1.0);
    const Double z = s * s;
    const Double series = 1.0 / 3.0 + z * (1.0 / 5.0 + z * (1.0 / 7.0 + z * (1.0 / 9.0 + z * (1.0 / 11.0 + z * (1.0 / 13.0)))));
    const Double lnM = 2.0 * s + 2.0 * s * z * series;
    const Double decibels = e * decibelsPerOctave + lnM * decibelsPerNeper;
    return selectLanes (x < std::numeric_limits<double>::infinity(), decibels, x);
}

// dynamicGainOffset on one lane or a vector of lanes: single precision but for the level in
// dB, which is rounded once from double; min and max choose as std::min and std::max.
template <typename Float, typename Double, typename Word, typename Mask>
inline Float gainOffsetLanes (Float envelope, Float thresholdDb, Float slope, Float rangeDb, Mask below)
{
    const Float zero {};
    const Float clamped = selectLanes (envelope < 1.0e-6f, zero + 1.0e-6f, envelope);
    const Float decibels = convertLanes<Float> (decibelsOf<Double, Word> (convertLanes<Double> (clamped)));
    const Float level = selectLanes (decibels < -120.0f, zero - 120.0f, decibels);
    const Float over = selectLanes (below, thresholdDb - level, level - thresholdDb);

    const Float knee = slope * (over + 3.0f) * (over + 3.0f) / 12.0f;
    const Float amount = selectLanes (over >= 3.0f, slope * over, selectLanes (over > -3.0f, knee, zero));
    const Float lift = selectLanes (rangeDb < amount, rangeDb, amount);
    const Float cut = selectLanes (-amount < rangeDb, rangeDb, -amount);
    return selectLanes (rangeDb >= 0.0f, lift, cut);
}

template <typename Vector>
inline Vector loadGainLanes (const void* from)
{
    Vector v;
    __builtin_memcpy (&v, from, sizeof v);
    return v;
}

// Every vector of lanes up to count: Float and Ints of one width, Double and Word of the same.
template <typename Float, typename Ints, typename Double, typename Word>
inline void computeGainLanes (DynamicGainLanes& lanes, int count)
{
    constexpr int width = int (sizeof (Float) / sizeof (float));
    for (int lane = 0; lane < count && lane < DynamicGainLanes::capacity; lane += width)
    {
        const Float offsets = gainOffsetLanes<Float, Double, Word> (
            loadGainLanes<Float> (lanes.envelope + lane), loadGainLanes<Float> (lanes.thresholdDb + lane),
            loadGainLanes<Float> (lanes.slope + lane), loadGainLanes<Float> (lanes.rangeDb + lane),
            loadGainLanes<Ints> (lanes.below + lane) != 0);
        __builtin_memcpy (lanes.offsetDb + lane, &offsets, sizeof offsets);
    }
}
} // namespace
} // namespace quirn

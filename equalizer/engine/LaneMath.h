#pragma once

// Exponential, sine and cosine in double precision, written once for a single value and for
// a vector of lanes, so that a design computed lane by lane gives the bits of the same design
// computed alone. Each function uses only correctly rounded operations (+, -, *, /, sqrt) in
// a fixed order, never fused; the results lie within about one ulp of the exact values.
// There are no lambdas: they would not take the instruction set of the file around them.
//
// A file built for a wider instruction set includes this after choosing it. Everything here
// sits in an unnamed namespace, so each file gets its own copy built for its own
// instructions and none can stand in for another's at link time.

#include <cmath>
#include <cstdint>

namespace quirn
{
namespace
{
// Two results of one computation, chosen together.
template <typename Value>
struct LanePair
{
    Value first, second;
};

// Four values read together, each from its own place in a row of four doubles.
template <typename Value>
struct RowLanes
{
    Value first, second, third, fourth;
};

// One double as a lane.
struct ScalarLane
{
    using Value = double;
    using Word = std::uint64_t;
    static constexpr bool single = true;

    static double all (double c) { return c; }
    static double squareRoot (double v) { return std::sqrt (v); }
    static Word toBits (double v) { return __builtin_bit_cast (Word, v); }
    static double fromBits (Word w) { return __builtin_bit_cast (double, w); }

    // whenTrue where the condition holds, else whenFalse (each a Value or a LanePair).
    template <typename Result>
    static Result select (bool condition, Result whenTrue, Result whenFalse)
    {
        return condition ? whenTrue : whenFalse;
    }
};

// A vector of doubles as lanes (the compiler's vector type of 2, 4 or 8 doubles, with Words
// the same number of unsigned 64-bit integers); each lane takes its own side of a condition.
// A file adds squareRoot.
template <typename Vector, typename Words>
struct VectorLane
{
    using Value = Vector;
    using Condition = decltype (Vector {} < Vector {});   // all bits set in the lanes where it holds
    using Word = Words;
    static constexpr bool single = false;
    static constexpr int width = int (sizeof (Vector) / sizeof (double));

    static Vector all (double c)
    {
        Vector v;
        for (int i = 0; i < width; ++i)
            v[i] = c;
        return v;
    }
    static Word toBits (Vector v) { return __builtin_bit_cast (Word, v); }
    static Vector fromBits (Word w) { return __builtin_bit_cast (Vector, w); }

    // Whether the condition holds in every lane, or in none.
    static bool everywhere (Condition condition) { return count (condition) == width; }
    static bool nowhere (Condition condition) { return count (condition) == 0; }

    // base[index[i]] in lane i.
    static Vector gather (const double* base, const int* index)
    {
        Vector v;
        for (int i = 0; i < width; ++i)
            v[i] = base[index[i]];
        return v;
    }

    // The row of four doubles at rows + 4 index[i] in lane i, one place of the row per Value; a
    // file may give a faster way of its instruction set.
    static RowLanes<Vector> gatherRows (const double* rows, const int* index)
    {
        RowLanes<Vector> r;
        for (int i = 0; i < width; ++i)
        {
            const double* row = rows + 4 * index[i];
            r.first[i] = row[0];
            r.second[i] = row[1];
            r.third[i] = row[2];
            r.fourth[i] = row[3];
        }
        return r;
    }

    static Vector select (Condition condition, Vector whenTrue, Vector whenFalse) { return condition ? whenTrue : whenFalse; }
    static LanePair<Vector> select (Condition condition, LanePair<Vector> whenTrue, LanePair<Vector> whenFalse)
    {
        return { select (condition, whenTrue.first, whenFalse.first), select (condition, whenTrue.second, whenFalse.second) };
    }

private:
    static int count (Condition condition)
    {
        int lanes = 0;
        for (int i = 0; i < width; ++i)
            lanes += condition[i] != 0 ? 1 : 0;
        return lanes;
    }
};

// The nearest integer to x (ties to even) for |x| < 2^51, by the rounding of one addition.
template <typename Lane>
inline typename Lane::Value nearestInteger (typename Lane::Value x)
{
    constexpr double shifter = 6755399441055744.0;   // 1.5 x 2^52
    return (x + shifter) - shifter;
}

// 2^n for an integer n in -1022..1023, built from its exponent bits.
template <typename Lane>
inline typename Lane::Value powerOfTwo (typename Lane::Value n)
{
    constexpr double shifter = 6755399441055744.0;   // n + shifter holds n in its low bits
    return Lane::fromBits ((Lane::toBits (n + shifter) + 1023u) << 52);
}

// a < b ? b : a, the choice std::max makes (a NaN in a stays).
template <typename Lane>
inline typename Lane::Value larger (typename Lane::Value a, typename Lane::Value b)
{
    return Lane::select (a < b, b, a);
}

// b < a ? b : a, the choice std::min makes (a NaN in a stays).
template <typename Lane>
inline typename Lane::Value smaller (typename Lane::Value a, typename Lane::Value b)
{
    return Lane::select (b < a, b, a);
}

// e^x for any x: 0 below -746, infinity above 710, NaN for NaN; subnormal results where
// they fall.
template <typename Lane>
inline typename Lane::Value exponential (typename Lane::Value x)
{
    using V = typename Lane::Value;
    constexpr double log2e = 1.4426950408889634;
    // ln 2 in two parts; the first has 40 significant bits, so n times it is exact.
    constexpr double ln2High = 0.6931471805601177;
    constexpr double ln2Low = -1.7239444525614835e-13;

    // Beyond these bounds the result is 0 or infinity already; a NaN passes both tests.
    x = Lane::select (x < -746.0, Lane::all (-746.0), x);
    x = Lane::select (x > 710.0, Lane::all (710.0), x);

    // x = n ln 2 + r with |r| <= ln 2 / 2.
    const V n = nearestInteger<Lane> (x * log2e);
    const V r = (x - n * ln2High) - n * ln2Low;

    // e^r = 1 + r + r^2 q (r), q the Taylor series of (e^r - 1 - r) / r^2 to r^11, evaluated
    // in pairs (Estrin) for a short dependency chain. The last term left out is below 1e-17.
    const V r2 = r * r, r4 = r2 * r2, r8 = r4 * r4;
    const V p0 = 1.0 / 2.0 + r * (1.0 / 6.0);
    const V p1 = 1.0 / 24.0 + r * (1.0 / 120.0);
    const V p2 = 1.0 / 720.0 + r * (1.0 / 5040.0);
    const V p3 = 1.0 / 40320.0 + r * (1.0 / 362880.0);
    const V p4 = 1.0 / 3628800.0 + r * (1.0 / 39916800.0);
    const V p5 = 1.0 / 479001600.0 + r * (1.0 / 6227020800.0);
    const V q = (p0 + p1 * r2) + (p2 + p3 * r2) * r4 + (p4 + p5 * r2) * r8;
    const V er = 1.0 + (r + r2 * q);

    // 2^n in two factors, so that n down to -1076 scales without leaving the exponent range.
    const V half = nearestInteger<Lane> (n * 0.5);
    return er * powerOfTwo<Lane> (half) * powerOfTwo<Lane> (n - half);
}

template <typename Value>
struct SineAndCosine
{
    Value sine, cosine;
};

// sin x and cos x for |x| up to 2^20 (the design asks for 0..pi); NaN for NaN.
template <typename Lane>
inline SineAndCosine<typename Lane::Value> sineAndCosine (typename Lane::Value x)
{
    using V = typename Lane::Value;
    constexpr double twoOverPi = 0.6366197723675814;
    // pi / 2 in three parts; the first two have 33 significant bits, so k times each is exact.
    constexpr double halfPi1 = 1.5707963267341256;
    constexpr double halfPi2 = 6.077100506303966e-11;
    constexpr double halfPi3 = 2.0222662487959506e-21;

    // x = k pi / 2 + r with |r| <= pi / 4, and k mod 4, the quadrant.
    const V k = nearestInteger<Lane> (x * twoOverPi);
    const V r = ((x - k * halfPi1) - k * halfPi2) - k * halfPi3;
    const V quadrant = k - 4.0 * nearestInteger<Lane> (k * 0.25 - 0.375);

    // Taylor series in z = r^2 to r^17 for the sine and r^18 for the cosine, in pairs; the
    // first terms left out are below 1e-19 of the result.
    const V z = r * r, z2 = z * z, z4 = z2 * z2;
    const V s0 = -1.0 / 6.0 + z * (1.0 / 120.0);
    const V s1 = -1.0 / 5040.0 + z * (1.0 / 362880.0);
    const V s2 = -1.0 / 39916800.0 + z * (1.0 / 6227020800.0);
    const V s3 = -1.0 / 1307674368000.0 + z * (1.0 / 355687428096000.0);
    const V sine = r + r * z * ((s0 + s1 * z2) + (s2 + s3 * z2) * z4);

    const V c0 = 1.0 / 24.0 + z * (-1.0 / 720.0);
    const V c1 = 1.0 / 40320.0 + z * (-1.0 / 3628800.0);
    const V c2 = 1.0 / 479001600.0 + z * (-1.0 / 87178291200.0);
    const V c3 = 1.0 / 20922789888000.0 + z * (-1.0 / 6402373705728000.0);
    // 1 - z / 2 rounds once; its rounding error is added back with the small terms.
    const V h = z * 0.5, w = 1.0 - h;
    const V cosine = w + (((1.0 - w) - h) + z2 * ((c0 + c1 * z2) + (c2 + c3 * z2) * z4));

    // Quadrants 0..3: sin x is s, c, -s, -c and cos x is c, -s, -c, s.
    const auto odd = (quadrant == 1.0) | (quadrant == 3.0);
    const auto sineNegative = quadrant >= 2.0;
    const auto cosineNegative = (quadrant == 1.0) | (quadrant == 2.0);
    const V s = Lane::select (odd, cosine, sine);
    const V c = Lane::select (odd, sine, cosine);
    return { Lane::select (sineNegative, -s, s), Lane::select (cosineNegative, -c, c) };
}

template <typename Lane>
inline typename Lane::Value cosine (typename Lane::Value x)
{
    return sineAndCosine<Lane> (x).cosine;
}
} // namespace
} // namespace quirn

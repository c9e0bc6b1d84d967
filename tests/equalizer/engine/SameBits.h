#pragma once

#include "equalizer/engine/BiquadSection.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace quirn::testing
{
// The same bits, or both not a number (whose sign the compiler may keep or not).
inline bool sameBits (double a, double b)
{
    if (std::isnan (a) && std::isnan (b))
        return true;
    std::uint64_t x, y;
    std::memcpy (&x, &a, sizeof x);
    std::memcpy (&y, &b, sizeof y);
    return x == y;
}

// Every coefficient of the two sections has the same bits.
inline bool sameSection (const BiquadSection& a, const BiquadSection& b)
{
    return sameBits (a.b0, b.b0) && sameBits (a.b1, b.b1) && sameBits (a.b2, b.b2) && sameBits (a.a1, b.a1)
           && sameBits (a.a2, b.a2);
}
} // namespace quirn::testing

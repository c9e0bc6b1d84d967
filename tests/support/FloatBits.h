#pragma once

#include <cstdint>
#include <cstring>

namespace kalvo::testing
{
/** A float's bit pattern: tests that ask for the very same float compare these. */
inline std::uint32_t bitsOf (float v)
{
    std::uint32_t bits;
    std::memcpy (&bits, &v, sizeof (bits));
    return bits;
}
}

#pragma once

#include <cmath>

namespace quirn
{

/** 10^x by one exponential, a little cheaper than std::pow and equal to it up to rounding. */
inline double powerOfTen (double x) noexcept
{
    constexpr double ln10 = 2.30258509299404568402;
    return std::exp (x * ln10);
}

} // namespace quirn

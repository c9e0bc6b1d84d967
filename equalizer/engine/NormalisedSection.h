#pragma once

#include "BiquadSection.h"

namespace quirn
{

/** The section (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2) with a0 divided out, by one
    reciprocal and five products instead of five divisions. */
inline BiquadSection normalisedSection (double b0, double b1, double b2, double a0, double a1, double a2) noexcept
{
    const auto scale = 1.0 / a0;
    return { b0 * scale, b1 * scale, b2 * scale, a1 * scale, a2 * scale };
}

} // namespace quirn

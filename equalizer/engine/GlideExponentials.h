#pragma once

namespace quirn
{
/** e^x rounded to a float, from the double-precision exponential of the design lanes: the
    bits that glideExponentials gives the same exponent in any lane on any path. */
float glideExponential (float exponent) noexcept;

// The exponentials of a grid cell's log-domain glides, two per band (frequency and Q), side
// by side. Every lane is computed: one that no band reads this cell keeps an earlier exponent,
// whose value nobody takes.
struct GlideExponentials
{
    static constexpr int capacity = 32;

    alignas (64) double exponent[capacity] {}, value[capacity] {};
};

/** value := e^exponent for the first count lanes, each with the bits of glideExponential. */
void glideExponentials (GlideExponentials& lanes, int count) noexcept;

// The same on one kernel path each, nothing fused.
void glideExponentialsSse2 (GlideExponentials& lanes, int count);
void glideExponentialsAvx2 (GlideExponentials& lanes, int count);
void glideExponentialsAvx512 (GlideExponentials& lanes, int count);
} // namespace quirn

#pragma once

namespace quirn
{

/** One second-order section, H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
    A first-order section has b2 = a2 = 0; the default is the unity section. */
struct BiquadSection
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

/** The section a glide from `from` at r = 0 to `to` at r = 1 reaches at r: each coefficient
    from + (to - from) r, in double. */
inline BiquadSection glideCoefficients (const BiquadSection& from, const BiquadSection& to, double r)
{
    return { from.b0 + (to.b0 - from.b0) * r, from.b1 + (to.b1 - from.b1) * r, from.b2 + (to.b2 - from.b2) * r,
             from.a1 + (to.a1 - from.a1) * r, from.a2 + (to.a2 - from.a2) * r };
}

} // namespace quirn

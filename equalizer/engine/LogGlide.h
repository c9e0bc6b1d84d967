#pragma once

#include <cmath>
#include <limits>

namespace quirn
{

/** The result of a costly function for the last argument it was asked for. Starts empty: the
    not-a-number argument equals nothing. */
struct FloatMemo
{
    float argument = std::numeric_limits<float>::quiet_NaN();
    float result = 0.0f;

    /** function (x), evaluated only when x differs from the last argument. */
    template <typename Function>
    float of (float x, const Function& function) noexcept
    {
        if (! (x == argument))
        {
            argument = x;
            result = function (x);
        }
        return result;
    }
};

/** One step of a glide in the log domain, exp (ln from + (ln to - ln from) alpha), with the two
    logarithms remembered: a target that holds costs no logarithm, and the new value's logarithm
    is the exponent just used, so each step costs one exponential. A value on its target stays. */
inline float glideInLogDomain (float from, float to, float alpha, FloatMemo& fromLog, FloatMemo& toLog) noexcept
{
    if (from == to)
        return to;

    const auto log = [] (float x) { return std::log (x); };
    const auto start = fromLog.of (from, log);
    const auto exponent = start + (toLog.of (to, log) - start) * alpha;
    const auto next = std::exp (exponent);

    fromLog.argument = next;
    fromLog.result = exponent;
    return next;
}

} // namespace quirn

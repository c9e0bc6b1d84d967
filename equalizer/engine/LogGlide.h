#pragma once

#include "equalizer/engine/GlideExponentials.h"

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

/** The exponent of one step of a glide in the log domain, ln from + (ln to - ln from) alpha,
    with the two logarithms remembered: a target that holds costs no logarithm. 0 for a value
    on its target, which does not move. */
inline float logGlideExponent (float from, float to, float alpha, FloatMemo& fromLog, FloatMemo& toLog) noexcept
{
    if (from == to)
        return 0.0f;
    const auto log = [] (float x) { return std::log (x); };
    const auto start = fromLog.of (from, log);
    return start + (toLog.of (to, log) - start) * alpha;
}

/** Ends the step with next = e^exponent: the new value's logarithm is the exponent just used,
    so each step costs one exponential. A value on its target stays. */
inline float finishLogGlide (float from, float to, float exponent, float next, FloatMemo& fromLog) noexcept
{
    if (from == to)
        return to;
    fromLog.argument = next;
    fromLog.result = exponent;
    return next;
}

/** One step of a glide in the log domain, exp (ln from + (ln to - ln from) alpha): the two
    halves with the exponential between them, which a value on its target does not take. */
inline float glideInLogDomain (float from, float to, float alpha, FloatMemo& fromLog, FloatMemo& toLog) noexcept
{
    if (from == to)
        return to;
    const auto exponent = logGlideExponent (from, to, alpha, fromLog, toLog);
    return finishLogGlide (from, to, exponent, glideExponential (exponent), fromLog);
}

} // namespace quirn

/*
 * Tests glideInLogDomain, which moves a value a fraction alpha of the way to its target in the log
 * domain and keeps two FloatMemo objects for the logs of its argument and target. It also tests
 * FloatMemo itself, which reruns its function only for a new argument.
 */
#include <gtest/gtest.h>

#include "equalizer/engine/LogGlide.h"

#include <cmath>

namespace quirn
{
namespace
{

TEST (LogGlide, FollowsThePlainLogDomainStepWithinFloatRounding)
{
    struct Case
    {
        const char* name;
        float from, to, alpha;
    };
    const Case cases[] {
        { "frequency up two decades", 100.0f, 10000.0f, 0.0263f },
        { "frequency down to 5 Hz", 20000.0f, 5.0f, 0.0263f },
        { "Q from 0.1 to 100", 0.1f, 100.0f, 0.0133f },
        { "fast glide at a low rate", 0.7f, 3.0f, 0.25f },
    };

    for (const auto& c : cases)
    {
        FloatMemo fromLog, toLog;
        auto glided = c.from;
        auto plain = c.from;

        for (int step = 0; step < 400; ++step)
        {
            glided = glideInLogDomain (glided, c.to, c.alpha, fromLog, toLog);
            // The reference step adds alpha times the log distance to the current log. For
            // example, 100 toward 10000 with alpha 0.0263 moves the log by 0.0263 × 4.605, about
            // 0.121.
            plain = std::exp (std::log (plain) + (std::log (c.to) - std::log (plain)) * c.alpha);

            // Within a few float roundings of the log (1e-6): the glide contracts them instead of piling them up.
            ASSERT_NEAR (std::log (glided), std::log (plain), 1e-6) << c.name << ", step " << step;
        }
    }
}

TEST (LogGlide, ValueOnItsTargetStaysExactly)
{
    FloatMemo fromLog, toLog;
    for (const auto value : { 5.0f, 976.84f, 0.025f, 24000.0f })
        EXPECT_EQ (glideInLogDomain (value, value, 0.0263f, fromLog, toLog), value) << "value " << value;
}

TEST (LogGlide, MemoEvaluatesOnlyForANewArgument)
{
    // A fresh memo holds no argument, so the first call always evaluates.
    FloatMemo memo;
    int evaluations = 0;
    const auto counted = [&] (float x) { ++evaluations; return 2.0f * x; };

    EXPECT_EQ (memo.of (3.0f, counted), 6.0f);
    EXPECT_EQ (memo.of (3.0f, counted), 6.0f);
    EXPECT_EQ (evaluations, 1) << "the same argument twice";
    EXPECT_EQ (memo.of (0.0f, counted), 0.0f) << "zero is a new argument, not the empty state";
    EXPECT_EQ (evaluations, 2);
}

} // namespace
} // namespace quirn

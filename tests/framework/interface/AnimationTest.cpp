/*
 * Tests smoothTowards, which eases an Animation's current value toward its target with a time
 * constant in milliseconds. It moves exponentially per frame, snaps to the target within 1e-4, and
 * reports whether anything changed. It also tests FrameClock::advance, which turns timestamps into
 * frame steps: 1/60 s on the first call or after restart, with gaps clamped to between 0 and 0.1
 * s.
 */
#include "framework/interface/Animation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kalvo
{
namespace
{
TEST (SmoothTowards, AtTargetDoesNotMove)
{
    Animation a { 0.5f, 0.5f, 45.0f };
    EXPECT_FALSE (smoothTowards (a, 1.0f / 60.0f));
    EXPECT_EQ (a.current, 0.5f);
}

TEST (SmoothTowards, OneFrameAt45MsCoversAbout31Percent)
{
    Animation a { 0.0f, 1.0f, 45.0f };
    EXPECT_TRUE (smoothTowards (a, 1.0f / 60.0f));
    // At 60 frames per second a step is 16.67 ms. 1 − e^(−16.67/45) = 1 − e^(−0.370) ≈ 0.310.
    EXPECT_NEAR (a.current, 1.0f - std::exp (-1000.0f / 60.0f / 45.0f), 1.0e-6f);
    EXPECT_NEAR (a.current, 0.31f, 0.005f);
}

TEST (SmoothTowards, LandsExactlyWithin1e4)
{
    // A value within 1e-4 of the target snaps to it even with a zero step, and the call still
    // returns true.
    Animation a { 0.99995f, 1.0f, 45.0f };
    EXPECT_TRUE (smoothTowards (a, 0.0f)) << "a step of zero still reports the snap";
    EXPECT_EQ (a.current, 1.0f);

    Animation far { 0.0f, 1.0f, 45.0f };
    int frames = 0;
    // The loop ends once a call reports no change, which follows the snap.
    while (smoothTowards (far, 1.0f / 60.0f))
        ++frames;
    EXPECT_EQ (far.current, 1.0f);
    EXPECT_LT (frames, 200);
}

TEST (FrameClock, FirstFrameIsASixtiethThenClampedGaps)
{
    FrameClock clock;
    EXPECT_FLOAT_EQ (clock.advance (5.0), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ (clock.advance (5.02), 0.02f);
    EXPECT_FLOAT_EQ (clock.advance (7.0), 0.1f) << "a long stall steps 0.1 s";
    EXPECT_FLOAT_EQ (clock.advance (6.0), 0.0f) << "time going back steps 0";
    clock.restart();
    EXPECT_FLOAT_EQ (clock.advance (9.0), 1.0f / 60.0f);
}
}
}

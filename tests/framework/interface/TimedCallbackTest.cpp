/*
 * TimedCallback calls a stored function on the message thread at a set interval until it is
 * stopped. The tests pump the JUCE message loop until a condition holds, or for a fixed 20 ms, to
 * see calls start, stop, and stop from inside the callback. Stopping also sets the reported
 * interval back to 0.
 */
#include "framework/interface/TimedCallback.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
TEST (TimedCallback, CallsItsFunctionFromTheMessageLoopUntilStopped)
{
    int calls = 0;
    TimedCallback timer ([&] { ++calls; });
    EXPECT_FALSE (timer.isRunning()) << "a new timer waits to be started";

    timer.startTimer (1);
    EXPECT_TRUE (timer.isRunning());
    EXPECT_EQ (timer.getInterval(), 1);
    ASSERT_TRUE (test::dispatchUntil ([&] { return calls >= 2; })) << "a running timer keeps calling";

    timer.stopTimer();
    const auto stoppedAt = calls;
    // 20 ms of dispatching with a 1 ms timer would give many calls if the timer were still
    // running.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (calls, stoppedAt) << "a stopped timer calls no more";
    EXPECT_EQ (timer.getInterval(), 0);
}

TEST (TimedCallback, CanStopItselfInsideItsCall)
{
    int calls = 0;
    std::unique_ptr<TimedCallback> timer;
    // The lambda captures the unique_ptr by reference, so it can stop its own owner. The pointer
    // is assigned before startTimerHz, so it is not null at the first call.
    timer = std::make_unique<TimedCallback> ([&] {
        ++calls;
        timer->stopTimer();
    });
    timer->startTimerHz (1000);
    ASSERT_TRUE (test::dispatchUntil ([&] { return calls > 0; }));
    EXPECT_FALSE (timer->isRunning()) << "a one-shot use stops in its own call";
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // Exactly one call shows that the stop inside the callback took effect before another tick
    // could be delivered.
    EXPECT_EQ (calls, 1);
}
}
}

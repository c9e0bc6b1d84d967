/*
 * Privately wraps juce::Timer, forwarding start, stop and the queries to it and running the stored
 * function on each tick.
 */
#include "framework/interface/TimedCallback.h"

namespace kalvo
{
TimedCallback::TimedCallback (std::function<void()> callbackToUse) : callback (std::move (callbackToUse)) {}

TimedCallback::~TimedCallback()
{
    // Stopped in this destructor so that no tick arrives while the callback member is being
    // destroyed.
    juce::Timer::stopTimer();
}

void TimedCallback::startTimer (int intervalMilliseconds)
{
    juce::Timer::startTimer (intervalMilliseconds);
}

void TimedCallback::startTimerHz (int timesPerSecond)
{
    juce::Timer::startTimerHz (timesPerSecond);
}

void TimedCallback::stopTimer() noexcept
{
    juce::Timer::stopTimer();
}

bool TimedCallback::isRunning() const noexcept
{
    return isTimerRunning();
}

int TimedCallback::getInterval() const noexcept
{
    return getTimerInterval();
}

void TimedCallback::timerCallback()
{
    // An empty function is skipped, so a chip-less or unset callback only costs the tick.
    if (callback)
        callback();
}
}

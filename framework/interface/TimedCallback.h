#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace kalvo
{
/** A message-thread timer that calls a function each time it fires. */
class TimedCallback final : private juce::Timer
{
public:
    /** A stopped timer that calls callback when it fires. */
    explicit TimedCallback (std::function<void()> callback);
    ~TimedCallback() override;

    /** (Re)starts the timer with the given interval. */
    void startTimer (int intervalMilliseconds);
    /** (Re)starts the timer at the given rate. */
    void startTimerHz (int timesPerSecond);
    /** Stops the timer; a pending call does not come. */
    void stopTimer() noexcept;
    /** True while the timer runs. */
    bool isRunning() const noexcept;
    /** The interval in milliseconds, 0 when stopped. */
    int getInterval() const noexcept;

private:
    void timerCallback() override;

    std::function<void()> callback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimedCallback)
};
}

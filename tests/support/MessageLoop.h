#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace kalvo::test
{
/** Runs the message loop until done says so or five seconds pass; true when done. */
inline bool dispatchUntil (const std::function<bool()>& done)
{
    const auto end = juce::Time::getMillisecondCounter() + 5000;
    while (! done() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return done();
}
}

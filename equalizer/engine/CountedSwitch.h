#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>

namespace quirn
{
/** An on/off parameter that counts each change of its value into a counter it is given: the
    audio thread learns whether any of many switches moved from that one count, instead of
    reading every switch each block. */
class CountedSwitch final : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

    /** Counts every later change into counter; given before the processor runs, so that no
        change can race it. */
    void countChangesIn (std::atomic<std::uint32_t>& counter) noexcept { changes = &counter; }

private:
    // Every setValue calls this after storing the value: a reader that finds the count as it
    // was has read no value older than the count.
    void valueChanged (bool) override
    {
        if (changes != nullptr)
            changes->fetch_add (1, std::memory_order_release);
    }

    std::atomic<std::uint32_t>* changes = nullptr;
};
}

/*
 * Runs the product's audio-thread entry points inside runAsAudioThread, which returns a record of
 * forbidden calls, and expects that record to be empty. The first test steps through six settings
 * phases, including not-a-number input and a host reset made just before its run. The second test
 * drives the processor's own parameter listener in the order JUCE's client uses for automation.
 * Both tests skip where ForbiddenCallCounter reports that it cannot watch the allocator and lock
 * functions.
 */
#include "TestProduct.h"
#include "support/AudioThreadCheck.h"

#include <gtest/gtest.h>

#include <limits>

namespace kalvo::testing
{
TEST (FrameworkAudioThread, SteadyStateProcessingNeverAllocatesLocksOrCallsTheSystem)
{
    if (! ForbiddenCallCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer owns the allocator and the lock functions";

    TestProduct product (BusOptions { true, false });
    product.latencyToReport = 64;
    product.prepareToPlay (rate, 512);
    product.inputFifo.setActive (true);
    product.outputFifo.setActive (true);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    struct Phase { const char* name; bool bypass, delta, match, hostReset; float input; };
    const auto notANumber = std::numeric_limits<float>::quiet_NaN();
    const Phase phases[] = {
        { "plain", false, false, false, false, 0.1f },
        { "Match and Delta", false, true, true, false, 0.1f },
        { "bypass ramp and bypassed", true, true, true, false, 0.1f },
        { "back from bypass", false, false, false, false, 0.1f },
        { "not-a-number input", false, false, true, false, notANumber },
        { "host reset", false, false, false, true, 0.1f },
    };
    for (const auto& phase : phases)
    {
        // Parameter changes notify listeners on this thread and may allocate; only processing is counted.
        setBypass (product, phase.bypass);
        product.deltaEnabled = phase.delta;
        product.matchEnabled = phase.match;
        // The reset runs outside the watched lambda, so only the blocks after it are checked, the
        // first of them included.
        if (phase.hostReset)
            product.reset();
        const auto calls = runAsAudioThread ([&] {
            for (int block = 0; block < 20; ++block)
            {
                // In the not-a-number phase every sample of every block is NaN, so input repair
                // runs on each block while Match is on.
                fill (buffer, phase.input);
                product.processBlock (buffer, midi);
            }
        });
        EXPECT_TRUE (calls.none()) << calls << " during processBlock, phase " << phase.name;
    }
}

// JUCE's plug-in client hands each automated change to the processor's parameter listener on
// the audio thread, after taking JUCE's own listener locks; the listener must return at once.
TEST (FrameworkAudioThread, ParameterListenerCalledByHostAutomationTakesNoLock)
{
    if (! ForbiddenCallCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer owns the allocator and the lock functions";

    TestProduct product;
    product.prepareToPlay (rate, 512);
    // Calling through the juce::AudioProcessorListener reference reaches the product's own
    // listener overrides; the begin, change and end sequence is one automated edit of parameter 0.
    juce::AudioProcessorListener& listener = product;
    const auto calls = runAsAudioThread ([&] {
        listener.audioProcessorParameterChangeGestureBegin (&product, 0);
        listener.audioProcessorParameterChanged (&product, 0, 0.5f);
        listener.audioProcessorParameterChangeGestureEnd (&product, 0);
    });
    EXPECT_TRUE (calls.none()) << calls << " in the parameter listener";
}
}

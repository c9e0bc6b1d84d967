/*
 * Checks that a prepared stereo product with latency and active FIFOs makes no heap allocation
 * inside processBlock. It runs four settings phases: plain, Match with Delta, bypass ramp into
 * full bypass, and the return from bypass. Each phase changes its settings first and only then
 * counts allocations over twenty blocks, so the count covers processing alone and any allocation
 * fails the phase by name.
 */
#include "TestProduct.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace kalvo::testing
{
TEST (ProcessBlockAllocation, SteadyStateProcessingNeverAllocates)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer owns the allocator";

    TestProduct product (BusOptions { true, false });
    product.latencyToReport = 64;
    product.prepareToPlay (48000.0, 512);
    product.inputFifo.setActive (true);
    product.outputFifo.setActive (true);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    struct Phase { const char* name; bool bypass, delta, match; };
    const Phase phases[] = {
        { "plain", false, false, false },
        { "Match and Delta", false, true, true },
        { "bypass ramp and bypassed", true, true, true },
        { "back from bypass", false, false, false },
    };
    for (const auto& phase : phases)
    {
        // Parameter changes notify listeners on this thread and may allocate; only processing is counted.
        setBypass (product, phase.bypass);
        product.deltaEnabled = phase.delta;
        product.matchEnabled = phase.match;
        AllocationCounter counter;
        // Twenty blocks of 512 samples give 10240 samples per phase, more than a 30 ms bypass
        // crossfade of 1440 samples at 48 kHz, so the bypass phase reaches full bypass inside the
        // counted run.
        for (int block = 0; block < 20; ++block)
        {
            fill (buffer, 0.1f);
            product.processBlock (buffer, midi);
        }
        EXPECT_EQ (counter.getCount(), 0) << "allocations during processBlock, phase " << phase.name;
    }
}
}

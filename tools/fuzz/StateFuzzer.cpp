// libFuzzer target: arbitrary bytes as a host state block, loaded into the shipping
// processor and into the framework's small test product. After every input each must
// still process finite audio, keep every parameter inside its range and reload its own
// saved state unchanged.
#include "framework/processor/TestProduct.h"
#include "support/StateInvariants.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// Never destroyed: libFuzzer ends the process through exit(), after JUCE's own statics
// are gone. Held here so that it stays reachable for the leak checker.
juce::ScopedJuceInitialiser_GUI* juceLifetime = nullptr;

// A fresh processor per input, so that every finding reproduces from its input alone.
void loadInto (juce::AudioProcessor& processor, const char* which, const uint8_t* data, size_t size)
{
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.setStateInformation (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));

    if (const auto violation = kalvo::checks::findStateInvariantViolation (processor, blockSize); violation.isNotEmpty())
    {
        std::fprintf (stderr, "state restore fault in %s: %s\n", which, violation.toRawUTF8());
        std::abort();
    }
}
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Created on the fuzzing thread, which so becomes the message thread.
    juceLifetime = new juce::ScopedJuceInitialiser_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    std::unique_ptr<juce::AudioProcessor> shipping (createPluginFilter());
    loadInto (*shipping, "the shipping processor", data, size);
    kalvo::testing::TestProduct testProduct;
    loadInto (testProduct, "the framework's test product", data, size);
    return 0;
}

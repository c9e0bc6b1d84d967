/*
 * Checks, through TestProduct, what the processor base adds: a Bypass parameter appended last and
 * handed to the host as its bypass, a single program named Default, a zero tail, and a
 * prepareToPlay that calls the product's prepare and reset once each before the first block runs
 * the effect.
 */
#include "TestProduct.h"

#include <gtest/gtest.h>

namespace kalvo::testing
{
TEST (KalvoProcessor, AddsBypassAsTheLastParameterAndTheHostBypass)
{
    TestProduct product;
    const auto& all = product.getParameters();
    // The count of 42 includes the appended bypass, so it must be the last entry.
    ASSERT_EQ (all.size(), 42);
    auto* last = dynamic_cast<juce::AudioParameterBool*> (all.getLast());
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (last->paramID, "bypass");
    EXPECT_EQ (last->getName (100), "Bypass");
    EXPECT_FALSE (last->get());
    EXPECT_EQ (product.getBypassParameter(), last);
    EXPECT_EQ (product.bypassParameter, last);
}

TEST (KalvoProcessor, ReportsOneProgramNamedDefault)
{
    TestProduct product;
    EXPECT_EQ (product.getNumPrograms(), 1);
    EXPECT_EQ (product.getCurrentProgram(), 0);
    EXPECT_EQ (product.getProgramName (0), "Default");
    EXPECT_EQ (product.getName(), "Corvel Equalizer");
    EXPECT_EQ (product.getTailLengthSeconds(), 0.0);
}

TEST (KalvoProcessor, PreparedEffectAppliesItsGain)
{
    TestProduct product;
    product.prepareToPlay (48000.0, 64);
    EXPECT_EQ (product.prepareCalls, 1);
    EXPECT_EQ (product.resetCalls, 1);
    juce::AudioBuffer<float> buffer (2, 64);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (ch, i, 0.25f);
    juce::MidiBuffer midi;
    product.processBlock (buffer, midi);
    EXPECT_TRUE (product.sawRestart) << "the first block after prepare restarts the wet path";
    // Every input sample is 0.25, so 0.5 on both channels shows the effect's doubling across the
    // whole block.
    EXPECT_FLOAT_EQ (buffer.getSample (0, 10), 0.5f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 63), 0.5f);
}
}

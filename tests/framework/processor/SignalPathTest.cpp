/*
 * Checks the product's signal path around its effect. Samples are repaired before the effect,
 * bypass crossfades linearly over 30 ms and then calls processEffectBypassed in place of
 * processEffect, and Delta fades in wet minus dry over 20 ms. Odd blocks (empty, overlong, narrow,
 * unprepared) must still be handled. Further tests cover reported latency, the delayed dry copy
 * used while bypassed, a reset clearing that delay, and the fade and hold-back when the effect
 * restarts. Most checks compare against a dry input of 0.25 and a wet output of 0.5.
 */
#include "TestProduct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kalvo::testing
{
namespace
{
constexpr float dryLevel = 0.25f;
constexpr float wetLevel = 0.5f; // the test product's gain is 2

class SignalPath : public ::testing::Test
{
protected:
    void SetUp() override { product.prepareToPlay (rate, 480); }

    TestProduct product;
};
}

TEST_F (SignalPath, RepairsNonFiniteAndHugeSamplesBeforeTheEffect)
{
    // With gain 1 the output equals what entered the effect, so each case reads the repaired input
    // directly: non-finite values become 0 and magnitudes are clamped to 1e6.
    product.gain = 1.0f;
    struct Case { const char* name; float input; float expected; };
    const Case cases[] = {
        { "NaN", std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { "+infinity", std::numeric_limits<float>::infinity(), 0.0f },
        { "-infinity", -std::numeric_limits<float>::infinity(), 0.0f },
        { "2e6", 2.0e6f, 1.0e6f },
        { "-2e6", -2.0e6f, -1.0e6f },
        { "0.5", 0.5f, 0.5f },
    };
    for (const auto& c : cases)
    {
        const auto out = processConstant (product, c.input, 64);
        EXPECT_EQ (out.getSample (0, 10), c.expected) << c.name << " should enter the effect as " << c.expected;
        EXPECT_EQ (out.getSample (1, 63), c.expected) << c.name << " on channel 1";
    }
}

TEST_F (SignalPath, BypassCrossfadesLinearlyOverThirtyMillisecondsThenSkipsTheEffect)
{
    processConstant (product, dryLevel, 480);
    setBypass (product, true);
    const auto ramp = (int) std::floor (rate * 0.03); // 1440 samples, three blocks
    juce::AudioBuffer<float> joined (1, ramp);
    for (int block = 0; block < ramp / 480; ++block)
        joined.copyFrom (0, block * 480, processConstant (product, dryLevel, 480), 0, 0, 480);

    for (int i : { 0, 359, 719, 1079, ramp - 1 })
    {
        // The wet share falls by one ramp step per sample: at i = 719 it is 1 - 720/1440 = 0.5, so
        // the sample is 0.25 + 0.5 × 0.25 = 0.375.
        const auto e = 1.0f - (float) (i + 1) / (float) ramp;
        EXPECT_NEAR (joined.getSample (0, i), dryLevel + e * (wetLevel - dryLevel), 1.0e-5f)
            << "sample " << i << " of the bypass ramp should carry a wet share of " << e;
    }

    const auto processedBefore = product.processCalls;
    const auto out = processConstant (product, dryLevel, 480);
    EXPECT_EQ (product.processCalls, processedBefore) << "fully bypassed, processEffect no longer runs";
    EXPECT_EQ (product.bypassedCalls, 1) << "fully bypassed, processEffectBypassed runs once per block";
    EXPECT_FLOAT_EQ (out.getSample (1, 100), dryLevel);

    setBypass (product, false);
    processConstant (product, dryLevel, 480);
    EXPECT_TRUE (product.sawRestart) << "the first processed block after a bypassed stretch restarts";
}

TEST_F (SignalPath, DeltaFadesInWetMinusDryOverTwentyMilliseconds)
{
    product.deltaEnabled = true;
    const auto ramp = (int) std::floor (rate * 0.02); // 960 samples
    const auto first = processConstant (product, dryLevel, ramp);
    for (int i : { 0, 479, ramp - 1 })
    {
        // Delta output is wet minus a growing share of dry: at i = 479, f = 480/960 = 0.5, which
        // gives 0.5 - 0.125 = 0.375.
        const auto f = (float) (i + 1) / (float) ramp;
        EXPECT_NEAR (first.getSample (0, i), wetLevel - f * dryLevel, 1.0e-5f) << "Delta share at sample " << i;
    }
    EXPECT_NEAR (processConstant (product, dryLevel, 64).getSample (0, 10), wetLevel - dryLevel, 1.0e-6f)
        << "Delta with the effect on is wet minus dry";
}

TEST_F (SignalPath, DeltaWhileBypassedIsSilent)
{
    setBypass (product, true);
    // Preparing after each change puts both settings in place before the first block, so the whole
    // block must read as fully bypassed Delta, with no ramp.
    product.prepareToPlay (rate, 480);
    product.deltaEnabled = true;
    product.prepareToPlay (rate, 480);
    const auto out = processConstant (product, dryLevel, 480);
    EXPECT_EQ (out.getMagnitude (0, 480), 0.0f) << "bypassed output minus the dry copy";
}

TEST_F (SignalPath, BlockLongerThanPreparedMaximumIsProcessedWhole)
{
    product.deltaEnabled = true;
    product.prepareToPlay (rate, 480);
    // 4000 samples is over eight times the prepared 480; the checks at 3999 and 2000 show that the
    // whole block went through the effect, not just its prepared length.
    const auto out = processConstant (product, dryLevel, 4000);
    EXPECT_NEAR (out.getSample (0, 3999), wetLevel - dryLevel, 1.0e-6f) << "last sample of a 4000-sample block";
    EXPECT_NEAR (out.getSample (1, 2000), wetLevel - dryLevel, 1.0e-6f);
}

TEST_F (SignalPath, ZeroLengthBlocksChangeNothing)
{
    processConstant (product, dryLevel, 0);
    EXPECT_FLOAT_EQ (processConstant (product, dryLevel, 32).getSample (0, 0), wetLevel);
}

TEST_F (SignalPath, HostBuffersNarrowerThanTheLayoutAreProcessedWithinTheirChannels)
{
    EXPECT_FLOAT_EQ (processConstant (product, dryLevel, 64, 1).getSample (0, 63), wetLevel) << "one channel under a stereo layout";
    // A block with no channels in between must not leave the product processing fewer channels
    // afterwards.
    processConstant (product, dryLevel, 64, 0);
    EXPECT_FLOAT_EQ (processConstant (product, dryLevel, 64).getSample (1, 0), wetLevel) << "stereo again after a channel-less block";
}

TEST (SignalPathUnprepared, ProcessesBeforeTheFirstPrepare)
{
    TestProduct product;
    // NaN is still repaired to silence before any prepare, and a later finite block comes out wet,
    // so processBlock works without prepareToPlay.
    const auto out = processConstant (product, std::numeric_limits<float>::quiet_NaN(), 256);
    EXPECT_EQ (out.getMagnitude (0, 256), 0.0f) << "NaN input before prepare comes out as silence";
    EXPECT_FLOAT_EQ (processConstant (product, dryLevel, 256).getSample (1, 255), wetLevel);
}

TEST (SignalPathLatency, WithoutLatencyHandlingTheBypassedOutputIsTheSanitisedInput)
{
    TestProduct product;
    setBypass (product, true);
    product.prepareToPlay (rate, 256);
    product.getParameters()[0]->setValueNotifyingHost (0.7f);
    // With the effect latency left unset, the reported latency stays 0 and the bypassed output is
    // the clamped input with no delay.
    EXPECT_EQ (product.getLatencySamples(), 0) << "latency -1 is never reported";
    const auto out = processConstant (product, 2.0e6f, 256);
    EXPECT_EQ (out.getSample (0, 0), 1.0e6f);
    EXPECT_EQ (out.getSample (1, 255), 1.0e6f);
}

TEST (SignalPathLatency, ReportsTheEffectLatencyAndDelaysTheDryCopyByIt)
{
    TestProduct product;
    product.latencyToReport = 100;
    setBypass (product, true);
    product.setRateAndBufferSizeDetails (rate, 256);
    product.prepareToPlay (rate, 256);
    product.getParameters()[0]->setValueNotifyingHost (0.7f);
    EXPECT_EQ (product.getLatencySamples(), 100) << "a parameter change reports the effect's latency";
    // The tail length must equal the latency in seconds, 100/48000, about 2.08 ms.
    EXPECT_NEAR (product.getTailLengthSeconds(), 100.0 / rate, 1.0e-12);

    juce::AudioBuffer<float> impulse (2, 256);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    juce::MidiBuffer midi;
    product.processBlock (impulse, midi);
    EXPECT_EQ (impulse.getSample (0, 0), 0.0f);
    EXPECT_EQ (impulse.getSample (0, 100), 1.0f) << "bypassed, the dry copy is delayed by the 100-sample latency";
}

TEST (SignalPathLatency, AHostResetClearsTheDryDelayBeforeTheBlockEntersIt)
{
    TestProduct product;
    product.latencyToReport = 100;
    setBypass (product, true);
    product.prepareToPlay (rate, 256);
    juce::MidiBuffer midi;
    const auto impulseAt = [] (int index)
    {
        juce::AudioBuffer<float> block (2, 256);
        block.clear();
        block.setSample (0, index, 1.0f);
        return block;
    };
    // An impulse at sample 200 would reappear at sample 44 of the next block through the
    // 100-sample dry delay (200 + 100 - 256); the reset must erase it.
    auto before = impulseAt (200);
    product.processBlock (before, midi);
    product.reset();
    auto after = impulseAt (0);
    product.processBlock (after, midi);
    EXPECT_EQ (after.getSample (0, 44), 0.0f) << "the impulse of the block before the reset is gone from the dry delay";
    EXPECT_EQ (after.getSample (0, 100), 1.0f) << "the block after the reset is delayed by the latency";
}
}

namespace kalvo::testing
{
TEST (SignalPathRestart, ProvidedDrySignalFadesInOver256Samples)
{
    TestProduct product;
    product.provideSilentDry = true;
    product.deltaEnabled = true;
    product.prepareToPlay (rate, 512);
    const auto out = processConstant (product, dryLevel, 512);
    for (int i : { 0, 64, 128, 255, 256, 511 })
    {
        // The provided dry copy starts at zero weight and reaches full weight at sample 256: at i
        // = 128, g = 0.5 and the output is 0.5 - 0.25 × 0.5 = 0.375.
        const auto g = juce::jmin ((float) i / 256.0f, 1.0f);
        EXPECT_NEAR (out.getSample (0, i), wetLevel - dryLevel * (1.0f - g), 1.0e-6f)
            << "Delta subtracts the dry copy fading to the product's silent dry, sample " << i;
    }
}

TEST (SignalPathRestart, LatencyAppearingWhenLeavingBypassHoldsTheWetSignalBack)
{
    TestProduct product;
    setBypass (product, true);
    product.prepareToPlay (rate, 512);
    processConstant (product, dryLevel, 512);
    setBypass (product, false);
    // The latency changes after bypass is lifted but before the next block, so that block must
    // both hold the wet signal back by 100 samples and start the bypass ramp.
    product.latencyToReport = 100;
    const auto out = processConstant (product, dryLevel, 512);
    const auto ramp = (float) std::floor (rate * 0.03);
    EXPECT_EQ (out.getSample (0, 0), dryLevel) << "the wet signal is held back for the new latency";
    EXPECT_EQ (out.getSample (0, 99), dryLevel) << "for all 100 samples of it";
    // Sample 100 is the first step of the 1440-sample ramp toward wet: 0.25 × (1 - 1/1440) + 0.5 ×
    // (1/1440).
    EXPECT_NEAR (out.getSample (0, 100), 0.25f * (1.0f - 1.0f / ramp) + 0.5f * (1.0f / ramp), 1.0e-6f)
        << "then the effect fades in over the bypass ramp";
}
}

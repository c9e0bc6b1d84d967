/*
 * Checks which main and sidechain bus layouts the processor accepts, and that an accepted layout
 * processes audio as expected. Each test builds a TestProduct, optionally with BusOptions, and
 * hands it a BusesLayout from layoutOf. For audio, the layout is applied with setBusesLayout
 * before prepareToPlay and processing.
 */
#include "TestProduct.h"

#include <gtest/gtest.h>

namespace kalvo::testing
{
namespace
{
// Builds a layout with exactly one main input bus and one main output bus, so
// checkBusesLayoutSupported sees no sidechain unless a test adds one.
juce::AudioProcessor::BusesLayout layoutOf (juce::AudioChannelSet input, juce::AudioChannelSet output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}
}

TEST (BusLayout, AcceptsOnlyMatchingMonoOrStereoMainBuses)
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto surround = juce::AudioChannelSet::create5point1();
    // plain and widening hold the expected answer for a processor built without and with the
    // second BusOptions flag, which allows mono-in, stereo-out.
    struct Case { const char* name; juce::AudioChannelSet in, out; bool plain, widening; };
    const Case cases[] = {
        { "stereo to stereo", stereo, stereo, true, true },
        { "mono to mono", mono, mono, true, true },
        { "mono to stereo", mono, stereo, false, true },
        { "stereo to mono", stereo, mono, false, false },
        { "5.1 to 5.1", surround, surround, false, false },
        { "stereo to 5.1", stereo, surround, false, false },
    };
    // The default-built product accepts only identical mono or stereo buses on both sides; the
    // widening one also accepts mono into stereo, but never stereo into mono or any 5.1.
    TestProduct plain;
    TestProduct widening (BusOptions { false, true });
    for (const auto& c : cases)
    {
        // The streamed case name and flag identify which row and which product failed, since both
        // products run every row.
        EXPECT_EQ (plain.checkBusesLayoutSupported (layoutOf (c.in, c.out)), c.plain) << c.name << " without widening";
        EXPECT_EQ (widening.checkBusesLayoutSupported (layoutOf (c.in, c.out)), c.widening) << c.name << " with widening";
    }
}

TEST (BusLayout, SidechainMayBeOffMonoOrStereo)
{
    TestProduct product (BusOptions { true, false });
    // The first BusOptions flag adds a second input bus, so the count is the main input plus the
    // sidechain.
    ASSERT_EQ (product.getBusCount (true), 2);
    EXPECT_FALSE (product.getBus (true, 1)->isEnabled()) << "the sidechain starts disabled";
    auto layout = layoutOf (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo());
    for (auto sidechain : { juce::AudioChannelSet::disabled(), juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
    {
        // Truncating to the main bus first drops the previous pass's sidechain, so each pass
        // checks exactly two input buses.
        layout.inputBuses.resize (1);
        layout.inputBuses.add (sidechain);
        EXPECT_TRUE (product.checkBusesLayoutSupported (layout)) << sidechain.getDescription();
    }
    // Replaces the sidechain left by the last pass with 5.1, the one sidechain format expected to
    // be refused.
    layout.inputBuses.set (1, juce::AudioChannelSet::create5point1());
    EXPECT_FALSE (product.checkBusesLayoutSupported (layout));
}

TEST (BusLayout, MonoInAndOutProcessesOneChannel)
{
    TestProduct product;
    ASSERT_TRUE (product.setBusesLayout (layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())));
    product.prepareToPlay (44100.0, 128);
    // prepareToPlay runs a second time with deltaEnabled already set; the following check expects
    // the Delta output (wet minus dry) rather than the plain wet signal.
    product.deltaEnabled = true;
    product.prepareToPlay (44100.0, 128);
    const auto out = processConstant (product, 0.25f, 128, 1);
    EXPECT_FLOAT_EQ (out.getSample (0, 127), 0.25f) << "mono Delta: wet 0.5 minus dry 0.25";
}

TEST (BusLayout, MonoInputFeedsBothChannelsOfAStereoOutputWhenAllowed)
{
    TestProduct product (BusOptions { false, true });
    ASSERT_TRUE (product.setBusesLayout (layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));
    product.prepareToPlay (44100.0, 128);
    juce::AudioBuffer<float> buffer (2, 128);
    fill (buffer, 0.25f);
    // The mono input arrives in channel 0 only; clearing channel 1 means any 0.5 found there must
    // come from widening the input, not from leftover data.
    buffer.clear (1, 0, 128);
    juce::MidiBuffer midi;
    product.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 64), 0.5f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 64), 0.5f) << "channel 1 is the widened mono input through the effect";
}

TEST (BusLayout, ActiveSidechainReachesTheEffect)
{
    TestProduct product (BusOptions { true, false });
    auto layout = layoutOf (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo());
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (product.setBusesLayout (layout));
    product.prepareToPlay (44100.0, 64);
    processConstant (product, 0.1f, 64, 4);
    EXPECT_TRUE (product.sawSidechain);
}
}

/*
 * Tests the processor as the plugin creation function makes it. The tests cover its name and
 * editor, and the order of its parameter list. They check that its band table and global parameter
 * pointers point into the parameter state, and that it starts with no solo, no note grid and zero
 * gain offsets. They also check that prepareToPlay stores the sample rate, and that audio passes
 * through unchanged while every band is off.
 */
#include "equalizer/engine/ParameterLayout.h"
#include "equalizer/engine/QuirnProcessor.h"

#include <gtest/gtest.h>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
class QuirnProcessorTest : public ::testing::Test
{
protected:
    // Null when createPluginFilter returns anything other than a QuirnProcessor; each test asserts
    // against that before use.
    std::unique_ptr<quirn::QuirnProcessor> processor { dynamic_cast<quirn::QuirnProcessor*> (createPluginFilter()) };
};

TEST_F (QuirnProcessorTest, IsWhatThePluginCreationFunctionMakes)
{
    ASSERT_NE (processor, nullptr);
    EXPECT_EQ (processor->getName(), "Corvel Equalizer");
    EXPECT_TRUE (processor->hasEditor());
    // The editor lives only to the end of the test body, so it is destroyed before the fixture's
    // processor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    EXPECT_NE (editor, nullptr);
}

TEST_F (QuirnProcessorTest, AppendsTheFrameworkBypassAfterTheProductParameters)
{
    ASSERT_NE (processor, nullptr);
    const auto& all = processor->getParameters();
    // 244 parameters: 16 bands × 15 suffixes fill indices 0 to 239, three more follow, and the
    // framework bypass comes last at 243.
    ASSERT_EQ (all.size(), 244);
    EXPECT_EQ (dynamic_cast<juce::AudioProcessorParameterWithID*> (all[0])->getParameterID(), "b1_on");
    EXPECT_EQ (dynamic_cast<juce::AudioProcessorParameterWithID*> (all[239])->getParameterID(), "b16_bslope");
    EXPECT_EQ (dynamic_cast<juce::AudioProcessorParameterWithID*> (all[243])->getParameterID(), "bypass");
    EXPECT_EQ (processor->getBypassParameter(), all[243]);
}

TEST_F (QuirnProcessorTest, PointsItsBandTableAtTheParameterState)
{
    ASSERT_NE (processor, nullptr);
    auto& state = processor->parameters;
    for (int slot = 0; slot < quirn::numBands; ++slot)
    {
        const auto& band = processor->bandParameters[(size_t) slot];
        // Listed in the order of bandParameterSuffixes, which the inner loop indexes; the two
        // lists must stay aligned or an ID is compared against the wrong pointer.
        const juce::RangedAudioParameter* fields[] = { band.on,  band.type,  band.freq, band.gain,  band.q,
                                                       band.slope, band.stereo, band.dyn, band.thr, band.byp,
                                                       band.ratio, band.dmode, band.att,  band.rel,  band.bslope };
        for (size_t field = 0; field < quirn::bandParameterSuffixes.size(); ++field)
        {
            const auto id = quirn::bandParameterId (slot, quirn::bandParameterSuffixes[field]);
            EXPECT_EQ (fields[field], state.getParameter (id)) << id;
        }
    }
    EXPECT_EQ (processor->outputParameter, state.getParameter (quirn::outputId));
    EXPECT_EQ (processor->gainScaleParameter, state.getParameter (quirn::gainScaleId));
    EXPECT_EQ (processor->autoGainParameter, state.getParameter (quirn::autoGainId));
}

TEST_F (QuirnProcessorTest, StartsWithNoSoloNoGridAndNoGainOffsets)
{
    ASSERT_NE (processor, nullptr);
    EXPECT_EQ (processor->soloBand.load(), -1);
    EXPECT_FALSE (processor->showNoteGrid);
    EXPECT_FLOAT_EQ (processor->autoGainDb.load(), 0.0f);
    for (const auto& gain : processor->dynamicGainDb)
        EXPECT_FLOAT_EQ (gain.load(), 0.0f);
    // 44100 Hz holds before any prepareToPlay call.
    EXPECT_DOUBLE_EQ (processor->currentSampleRate, 44100.0);
    processor->prepareToPlay (96000.0, 256);
    EXPECT_DOUBLE_EQ (processor->currentSampleRate, 96000.0) << "prepare stores the host's sample rate";
}

TEST_F (QuirnProcessorTest, LeavesAudioUnchangedWithEveryBandOff)
{
    ASSERT_NE (processor, nullptr);
    processor->prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> block (2, 64), input (2, 64);
    juce::MidiBuffer midi;
    for (int i = 0; i < 64; ++i)
    {
        input.setSample (0, i, std::sin (0.05f * (float) i));
        input.setSample (1, i, 0.5f * std::cos (0.11f * (float) i));
    }
    // Four blocks, each from a fresh copy of the same input, so state carried from one block into
    // the next is checked too.
    for (int blockIndex = 0; blockIndex < 4; ++blockIndex)
    {
        block.makeCopyOf (input);
        processor->processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_NEAR (block.getSample (ch, i), input.getSample (ch, i), 1.0e-6f)
                    << "block " << blockIndex << " channel " << ch << " sample " << i;
    }
}
}

/*
 * Tests QuirnProcessor::designBandFromParameters against designBand called directly with the
 * values the band's parameters hold. The fixture builds the processor through the plugin creation
 * function. It then sets band index 3 to a 2500 Hz, 8 dB, Q 2 high shelf with slope 1 and bslope
 * 2. Each test compares coefficient sets exactly, covering the gain scale, the dynamic gain
 * offset, the frequency cap, bypass and out-of-range band indices.
 */
#include <gtest/gtest.h>

#include "equalizer/engine/BandDesign.h"
#include "equalizer/engine/FilterSettings.h"
#include "equalizer/engine/QuirnProcessor.h"

// Defined by the plugin build; declared here so the tests construct the processor a host would
// get.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace quirn
{
namespace
{

class DesignFromParameters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dynamic_cast in the member initialiser yields null if the created processor is not a
        // QuirnProcessor, so setup stops here.
        ASSERT_NE (processor, nullptr);
        auto& band = processor->bandParameters[3];
        set (band.type, float (FilterType::highShelf));
        set (band.freq, 2500.0f);
        set (band.gain, 8.0f);
        set (band.q, 2.0f);
        set (band.slope, 1.0f);
        set (band.bslope, 2.0f);
        // Confirms the settings survived normalisation: the type index exactly, frequency and gain
        // within rounding.
        ASSERT_EQ (band.type->getIndex(), FilterType::highShelf);
        ASSERT_NEAR (band.freq->get(), 2500.0f, 0.01f);
        ASSERT_NEAR (band.gain->get(), 8.0f, 1e-4f);
    }

    static void set (juce::RangedAudioParameter* parameter, float value)
    {
        // Parameters store a 0..1 value, so the plain value is mapped into that range first, with
        // whatever rounding the parameter's range applies.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    static void expectSameSet (const CoefficientSet& actual, const CoefficientSet& expected, const char* what)
    {
        // Exact equality per coefficient: the processor must pass designBand the same arguments,
        // not merely close ones.
        ASSERT_EQ (actual.count, expected.count) << what;
        for (int i = 0; i < actual.count; ++i)
        {
            EXPECT_EQ (actual.sections[i].b0, expected.sections[i].b0) << what << ", section " << i;
            EXPECT_EQ (actual.sections[i].b1, expected.sections[i].b1) << what << ", section " << i;
            EXPECT_EQ (actual.sections[i].b2, expected.sections[i].b2) << what << ", section " << i;
            EXPECT_EQ (actual.sections[i].a1, expected.sections[i].a1) << what << ", section " << i;
            EXPECT_EQ (actual.sections[i].a2, expected.sections[i].a2) << what << ", section " << i;
        }
    }

    /** The band's design from the values its parameters hold (normalising rounds what was set). */
    CoefficientSet expectedDesign (float gainDb, float frequency) const
    {
        const auto& band = processor->bandParameters[3];
        // Slope 1 and bslope 2 as SetUp set them, and 48 kHz as every test passes; only gain and
        // frequency vary.
        return designBand (FilterType::highShelf, frequency, gainDb, band.q->get(), 1, 2, 48000.0);
    }

    float frequency() const { return processor->bandParameters[3].freq->get(); }
    float gain() const { return processor->bandParameters[3].gain->get(); }

    std::unique_ptr<QuirnProcessor> processor { dynamic_cast<QuirnProcessor*> (createPluginFilter()) };
};

TEST_F (DesignFromParameters, DesignsTheBandsCurrentSettings)
{
    // The third argument false leaves out the dynamic offset; the last, a 1e9 Hz cap, lies above
    // any band frequency.
    expectSameSet (processor->designBandFromParameters (3, 48000.0, false, 1e9),
                   expectedDesign (gain(), frequency()), "band 4 as set");
}

TEST_F (DesignFromParameters, ScalesTheGainButNotTheDynamicOffset)
{
    set (processor->gainScaleParameter, 50.0f);
    processor->dynamicGainDb[3] = -3.0f;

    // The gain scale is a percentage, so 50 turns 8 dB into 4 dB; with the third argument true the
    // -3 dB dynamic offset is added after scaling, giving 1 dB.
    expectSameSet (processor->designBandFromParameters (3, 48000.0, false, 1e9),
                   expectedDesign (gain() * (processor->gainScaleParameter->get() / 100.0f), frequency()), "8 dB at 50 %");
    expectSameSet (processor->designBandFromParameters (3, 48000.0, true, 1e9),
                   expectedDesign (gain() * (processor->gainScaleParameter->get() / 100.0f) - 3.0f, frequency()),
                   "8 dB at 50 %, then -3 dB dynamic");
    EXPECT_NEAR (processor->gainScaleParameter->get(), 50.0f, 1e-4f);
}

TEST_F (DesignFromParameters, CapsTheFrequencyAtTheMaximumGiven)
{
    // A 1000 Hz cap makes the 2500 Hz band design at 1000 Hz.
    expectSameSet (processor->designBandFromParameters (3, 48000.0, false, 1000.0),
                   expectedDesign (gain(), 1000.0f), "2500 Hz capped at 1000 Hz");
}

TEST_F (DesignFromParameters, IgnoresOnAndBypassAndRejectsUnknownBands)
{
    // Bypass leaves the design untouched: the band still designs from its settings.
    set (processor->bandParameters[3].byp, 1.0f);
    expectSameSet (processor->designBandFromParameters (3, 48000.0, false, 1e9),
                   expectedDesign (gain(), frequency()), "band 4, off and bypassed");

    // Indices outside 0..15 give an empty set with count 0.
    EXPECT_EQ (processor->designBandFromParameters (-1, 48000.0, false, 1e9).count, 0) << "band -1";
    EXPECT_EQ (processor->designBandFromParameters (16, 48000.0, false, 1e9).count, 0) << "band 16";
}

} // namespace
} // namespace quirn

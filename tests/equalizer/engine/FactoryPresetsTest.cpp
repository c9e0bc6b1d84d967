/*
 * Checks the factory preset list and what loading a preset does. The list from makeFactoryPresets
 * must hold fourteen records in a fixed order, each with its own number of values. Loading an
 * index through a processor's preset manager must select the named preset and leave each checked
 * parameter at its stored value. Parameters are read back through the processor's parameter tree
 * and converted from their normalised 0..1 form, so the checks compare real units such as hertz
 * and decibels.
 */
#include "equalizer/engine/FactoryPresets.h"
#include "equalizer/engine/QuirnProcessor.h"

#include <gtest/gtest.h>

namespace
{
TEST (FactoryPresets, FourteenRecordsInOrderWithTheirValueCounts)
{
    const auto presets = quirn::makeFactoryPresets();
    // Index i holds the expected value count of preset i, so a preset that is added, removed or
    // moved changes either the size or one of the counts.
    const std::vector<size_t> counts { 24, 13, 6, 18, 24, 6, 25, 25, 18, 14, 24, 24, 22, 19 };
    ASSERT_EQ (presets.size(), counts.size());
    for (size_t i = 0; i < counts.size(); ++i)
        EXPECT_EQ (presets[i].values.size(), counts[i]) << presets[i].name;
    EXPECT_EQ (presets.front().name, "Vocal Presence");
    EXPECT_EQ (presets.back().name, "Telephone");
}

// Gets the value in real units by mapping the stored normalised value through the parameter's own
// range. The id must name an existing parameter.
float realValue (quirn::QuirnProcessor& processor, const char* id)
{
    auto* parameter = processor.parameters.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

TEST (FactoryPresets, TelephoneLoadsItsBandPassAndOutput)
{
    quirn::QuirnProcessor processor;
    auto& manager = processor.presetManager;
    manager.loadPreset (13);
    ASSERT_EQ (manager.getCurrentPresetName(), "Telephone");
    EXPECT_NEAR (realValue (processor, "b1_freq"), 400.0f, 0.01f);
    EXPECT_FLOAT_EQ (realValue (processor, "b1_type"), 3.0f);
    EXPECT_NEAR (realValue (processor, "b2_freq"), 3000.0f, 0.1f);
    EXPECT_FLOAT_EQ (realValue (processor, "b3_gain"), 6.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "output"), 2.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "b4_on"), 0.0f);

    // Loading a second preset over the first checks that it sets its own values rather than
    // keeping the last preset's, such as an output of 0 after Telephone's 2.
    manager.loadPreset (5);
    ASSERT_EQ (manager.getCurrentPresetName(), "Rumble Cut");
    EXPECT_FLOAT_EQ (realValue (processor, "b1_slope"), 8.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "b2_on"), 0.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "output"), 0.0f);
}

TEST (FactoryPresets, DynamicLowEndLoadsItsDynamicShelfAndLowCut)
{
    quirn::QuirnProcessor processor;
    auto& manager = processor.presetManager;
    manager.loadPreset (9);
    ASSERT_EQ (manager.getCurrentPresetName(), "Dynamic Low End");
    EXPECT_FLOAT_EQ (realValue (processor, "b1_on"), 1.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "b1_type"), 1.0f) << "band 1 is a Low Shelf";
    EXPECT_NEAR (realValue (processor, "b1_freq"), 120.0f, 0.01f);
    EXPECT_FLOAT_EQ (realValue (processor, "b1_gain"), 0.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "b1_dyn"), -8.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "b1_thr"), -24.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "b2_on"), 1.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "b2_type"), 3.0f) << "band 2 is a Low Cut";
    EXPECT_NEAR (realValue (processor, "b2_freq"), 28.0f, 0.01f);
    EXPECT_FLOAT_EQ (realValue (processor, "b2_slope"), 3.0f) << "24 dB/oct";
    EXPECT_FLOAT_EQ (realValue (processor, "b3_on"), 0.0f);
}
} // namespace

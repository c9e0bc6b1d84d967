/*
 * Checks the parameter factories. logRange maps a frequency span logarithmically onto 0 to 1,
 * clamps outside values, has no step, and round trips leave a value where it was. The frequency,
 * decibels and percent factories build float parameters whose text functions, reached through the
 * base class as a host reaches them, format values and read typed text with units, clamping into
 * range.
 */
#include "framework/processor/ParameterFactories.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Hosts reach a parameter's text functions through the base class.
juce::AudioProcessorParameter& asHostSees (const std::unique_ptr<juce::AudioParameterFloat>& parameter) { return *parameter; }

TEST (LogRange, MapsBothEndsAndTheGeometricMiddle)
{
    const auto range = kalvo::params::logRange (10.0f, 30000.0f);
    EXPECT_FLOAT_EQ (range.convertTo0to1 (10.0f), 0.0f);
    EXPECT_FLOAT_EQ (range.convertTo0to1 (30000.0f), 1.0f);
    // The geometric middle is sqrt(10 * 30000) = sqrt(300000), about 547.72 Hz.
    EXPECT_NEAR (range.convertTo0to1 (547.72f), 0.5f, 1.0e-5f) << "547.72 Hz is the geometric middle of 10..30000";
    EXPECT_NEAR (range.convertFrom0to1 (0.5f), 547.72f, 0.01f);
}

TEST (LogRange, ClampsValuesOutsideTheRange)
{
    const auto range = kalvo::params::logRange (10.0f, 30000.0f);
    EXPECT_FLOAT_EQ (range.convertTo0to1 (5.0f), 0.0f);
    EXPECT_FLOAT_EQ (range.convertTo0to1 (50000.0f), 1.0f);
    EXPECT_FLOAT_EQ (range.snapToLegalValue (5.0f), 10.0f);
    EXPECT_FLOAT_EQ (range.snapToLegalValue (1234.5f), 1234.5f) << "the range has no step";
}

TEST (LogRange, AValueKeepsItsPlaceThroughRepeatedReloads)
{
    // A saved session or a recalled snapshot holds real values, which reach the parameter as
    // normalised ones: each reload must not move the value a little further.
    const auto range = kalvo::params::logRange (10.0f, 30000.0f);
    auto worst = 0.0f, worstValue = 0.0f;
    for (int step = 0; step <= 2000; ++step)
    {
        // 2001 evenly spaced normalised steps, each pushed through 300 round trips; drift is
        // measured as a ratio so low and high frequencies weigh alike.
        const auto saved = range.convertFrom0to1 ((float) step / 2000.0f);
        auto reloaded = saved;
        for (int reload = 0; reload < 300; ++reload)
            reloaded = range.convertFrom0to1 (range.convertTo0to1 (reloaded));
        if (std::abs (reloaded / saved - 1.0f) > worst)
        {
            worst = std::abs (reloaded / saved - 1.0f);
            worstValue = saved;
        }
    }
    EXPECT_LT (worst, 1.0e-6f) << worstValue << " Hz moves the furthest in 300 reloads";
}

TEST (FrequencyParameter, ReadsTypedTextAndClampsIntoItsRange)
{
    const auto parameter = kalvo::params::frequency ("freq", "Frequency", 10.0f, 30000.0f, 1000.0f);
    EXPECT_EQ (parameter->getParameterID(), "freq");
    EXPECT_EQ (parameter->getVersionHint(), 1);
    EXPECT_EQ (parameter->getName (100), "Frequency");
    // The 1000 Hz default shows in kHz with two decimals.
    EXPECT_EQ (parameter->getCurrentValueAsText(), "1.00 kHz");
    // "1.5k" is read with its k suffix as 1500 Hz, checked after converting the normalised result
    // back.
    EXPECT_NEAR (parameter->convertFrom0to1 (asHostSees (parameter).getValueForText ("1.5k")), 1500.0f, 0.05f);
    EXPECT_FLOAT_EQ (asHostSees (parameter).getValueForText ("5 Hz"), 0.0f) << "a typed 5 Hz lands on 10 Hz";
}

TEST (DecibelsParameter, IsLinearAndShowsItsSign)
{
    const auto parameter = kalvo::params::decibels ("gain", "Gain", -30.0f, 30.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ (parameter->getNormalisableRange().interval, 0.0f);
    EXPECT_FLOAT_EQ (parameter->getNormalisableRange().skew, 1.0f);
    // Linear over -30..30: 15 dB sits (15 + 30) / 60 = 0.75 of the way.
    EXPECT_FLOAT_EQ (parameter->convertTo0to1 (15.0f), 0.75f);
    EXPECT_EQ (asHostSees (parameter).getText (parameter->convertTo0to1 (3.0f), 0), "+3.0 dB");
    EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (asHostSees (parameter).getValueForText ("-6 dB")), -6.0f);
    // +45 lies above 30, so the text maps to the top normalised value.
    EXPECT_FLOAT_EQ (asHostSees (parameter).getValueForText ("+45"), 1.0f) << "a typed value above the range is clamped";
}

TEST (PercentParameter, ShowsWholePercentages)
{
    const auto parameter = kalvo::params::percent ("scale", "Scale", 0.0f, 200.0f, 100.0f);
    EXPECT_EQ (parameter->getCurrentValueAsText(), "100%");
    EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (asHostSees (parameter).getValueForText ("150 %")), 150.0f);
    // 99.6 rounds to a whole 100%.
    EXPECT_EQ (asHostSees (parameter).getText (parameter->convertTo0to1 (99.6f), 0), "100%");
}
}

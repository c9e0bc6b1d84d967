/*
 * Tests pure rules behind the band controls: the Q change for one mouse-wheel notch, the default Q
 * for each filter type, the ratio knob's snap, and the glyph drawn for each type. The
 * parameterised tables pair inputs with expected results, and each case is named so a failure
 * shows which one broke.
 */
#include "equalizer/editor/BandControlRules.h"
#include "equalizer/engine/FilterSettings.h"

#include <gtest/gtest.h>

namespace quirn
{
namespace
{
struct QStepCase
{
    const char* name;
    float q, frequency;
    int direction;
    bool fine;
    float expected;
};

class QKnobWheelRule : public ::testing::TestWithParam<QStepCase>
{
};

TEST_P (QKnobWheelRule, OneNotch)
{
    const auto& c = GetParam();
    // A full notch scales Q by 2^0.075, about 1.0534, and down by its inverse, about 0.9493. A
    // fine notch uses 2^0.02. At Q 8 the exponent triples, and at 10 Hz it is 0.3 of a full step.
    // Q holds at 40 and at 0.025.
    EXPECT_NEAR (qWheelStep (c.q, c.frequency, c.direction, c.fine), c.expected, 1.0e-4f)
        << c.name << ": Q " << c.q << " at " << c.frequency << " Hz, direction " << c.direction;
}

INSTANTIATE_TEST_SUITE_P (
    Rule, QKnobWheelRule,
    ::testing::Values (QStepCase { "Q1At1kHzUp", 1.0f, 1000.0f, 1, false, 1.0534f },
                       QStepCase { "Q1At1kHzDown", 1.0f, 1000.0f, -1, false, 0.9493f },
                       QStepCase { "ZeroDirectionGoesDown", 1.0f, 1000.0f, 0, false, 0.9493f },
                       QStepCase { "FineIsSmaller", 1.0f, 1000.0f, 1, true, std::exp2 (0.02f) },
                       QStepCase { "HighQStepsFurther", 8.0f, 1000.0f, 1, false, 8.0f * std::exp2 (3.0f * 0.075f) },
                       QStepCase { "LowFrequencyStepsLess", 1.0f, 10.0f, 1, false, std::exp2 (0.075f * 0.3f) },
                       QStepCase { "HighFrequencyCappedAtFullStep", 1.0f, 20000.0f, 1, false, 1.0534f },
                       QStepCase { "StopsAt40", 40.0f, 1000.0f, 1, false, 40.0f },
                       QStepCase { "StopsAtTheMinimum", 0.025f, 1000.0f, -1, false, 0.025f }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST (DefaultQ, ButterworthForCutsOneOtherwise)
{
    // 0.70710677 is 1/sqrt(2), the Butterworth Q. Every other type, and the invalid -1, takes 1.
    EXPECT_FLOAT_EQ (defaultQForType (FilterType::lowCut), 0.70710677f);
    EXPECT_FLOAT_EQ (defaultQForType (FilterType::highCut), 0.70710677f);
    for (const int type : { (int) FilterType::bell, (int) FilterType::lowShelf, (int) FilterType::notch, (int) FilterType::tiltShelf, -1 })
        EXPECT_FLOAT_EQ (defaultQForType (type), 1.0f) << "type " << type;
}

struct RatioCase
{
    const char* name;
    float proposedSteps, previousSteps, expectedSteps;
};

class RatioSnap : public ::testing::TestWithParam<RatioCase>
{
};

TEST_P (RatioSnap, StepsOverTwoAndAHalf)
{
    const auto& c = GetParam();
    // The ratio is a choice index scaled by 1/6, so step counts are divided by 6 on the way in and
    // out. Choice 2 is pushed off: 2 reached from 1 and 2.2 both give 3, while 2 reached from 3
    // and 1.8 both give 1. 4 and 0.4 pass unchanged.
    EXPECT_NEAR (snapRatioKnob (c.proposedSteps / 6.0f, c.previousSteps / 6.0f), c.expectedSteps / 6.0f, 1.0e-6f)
        << c.name << ": proposed choice " << c.proposedSteps << " from " << c.previousSteps;
}

INSTANTIATE_TEST_SUITE_P (
    Rule, RatioSnap,
    ::testing::Values (RatioCase { "UpFromTwoLandsOnThree", 2.0f, 1.0f, 3.0f },
                       RatioCase { "DownFromThreeLandsOnTwo", 2.0f, 3.0f, 1.0f },
                       RatioCase { "DragJustAboveGoesUp", 2.2f, 2.2f, 3.0f },
                       RatioCase { "DragJustBelowGoesDown", 1.8f, 1.8f, 1.0f },
                       RatioCase { "OtherChoicesPass", 4.0f, 1.0f, 4.0f },
                       RatioCase { "BetweenChoicesPass", 0.4f, 0.0f, 0.4f }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST (BandTypeGlyph, EveryTypeHasItsCurveAndOthersAreBells)
{
    // Types 0 to 7 each fit the 20 x 15 grid and are wider than 10. Type 99, out of range, draws
    // the same as a bell.
    for (int type = 0; type < 8; ++type)
    {
        const auto bounds = bandTypeGlyph (type).getBounds();
        EXPECT_GT (bounds.getWidth(), 10.0f) << "type " << type;
        EXPECT_TRUE (juce::Rectangle<float> (0, 0, 20, 15).contains (bounds)) << "type " << type << " on the 20 x 15 grid";
    }
    EXPECT_EQ (bandTypeGlyph (99).getBounds(), bandTypeGlyph (FilterType::bell).getBounds());
    EXPECT_NE (bandTypeGlyph (FilterType::lowCut).getBounds(), bandTypeGlyph (FilterType::bell).getBounds());
}
}
}

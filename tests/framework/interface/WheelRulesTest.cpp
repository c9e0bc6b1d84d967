/*
 * Tests wheel step rules: a Rule maps a value, a direction of +1 or -1 and a fine flag to the next
 * value. The rules covered are a linear grid, a list of entries, a time table that grows with the
 * value, and ratio stops that end on the maximum. defaultFor picks a rule for a parameter. The
 * float parameters here differ only in range and in their value-to-text function, so those are all
 * that defaultFor has to work from.
 */
#include "framework/interface/WheelRules.h"
#include "framework/processor/TextRules.h"

#include <gtest/gtest.h>

namespace kalvo::wheel
{
namespace
{
struct StepRow
{
    const char* name;
    float value;
    int direction;
    bool fine;
    float expected;
};

// ASSERT on a null rule returns from this helper only, skipping every row of that table.
void expectSteps (const Rule& rule, std::initializer_list<StepRow> rows)
{
    ASSERT_TRUE (rule != nullptr);
    for (const auto& row : rows)
        EXPECT_NEAR (rule (row.value, row.direction, row.fine), row.expected, 1.0e-4f)
            << row.name << ": from " << row.value << " direction " << row.direction << " expected " << row.expected;
}

// The default value is the range start and there is no label. The maximum-length argument of the
// text callback is ignored.
std::unique_ptr<juce::AudioParameterFloat> floatParameter (juce::NormalisableRange<float> range,
                                                           std::function<juce::String (float)> text)
{
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "x", 1 }, "X", range, range.start, juce::String(), juce::AudioProcessorParameter::genericParameter,
        [text] (float v, int) { return text (v); }, nullptr);
}

juce::String decibelText (float v) { return formatDecibels (v, true); }
juce::String millisecondText (float v) { return formatTime (v); }
// The value is multiplied by 1000, so a parameter stored in seconds is shown in milliseconds.
juce::String secondAsMillisecondText (float v) { return formatTime (v * 1000.0f); }
juce::String ratioText (float v) { return formatRatio (v); }
juce::String percentText (float v) { return formatPercent (v); }
juce::String plainText (float v) { return juce::String (v, 2); }
}

TEST (WheelRules, LinearStepsOnItsGrid)
{
    // With a step of 0.5, a value on the grid moves one step, and a value between grid points
    // snaps to the next point in the wheel's direction (0.3 goes up to 0.5 or down to 0.0). Fine
    // moves a fifth of the step, 0.1. 0.49999 lies within tolerance of 0.5, so it counts as on the
    // grid and goes up to 1.0.
    expectSteps (linear (0.5f), { { "on the grid up", 1.0f, 1, false, 1.5f },
                                  { "on the grid down", 1.0f, -1, false, 0.5f },
                                  { "between grid points up", 0.3f, 1, false, 0.5f },
                                  { "between grid points down", 0.3f, -1, false, 0.0f },
                                  { "negative down", -0.5f, -1, false, -1.0f },
                                  { "fine is a fifth", 1.0f, 1, true, 1.1f },
                                  { "almost on the grid counts as on it", 0.49999f, 1, false, 1.0f } });
}

TEST (WheelRules, ListStepsToTheNextEntry)
{
    // Movement stops at the first and last entries instead of wrapping. 2.001 counts as the entry
    // 2.
    expectSteps (list ({ 1.0f, 2.0f, 4.0f, 8.0f }), { { "entry up", 2.0f, 1, false, 4.0f },
                                                     { "entry down", 2.0f, -1, false, 1.0f },
                                                     { "between entries up", 3.0f, 1, false, 4.0f },
                                                     { "between entries down", 3.0f, -1, false, 2.0f },
                                                     { "within tolerance of an entry", 2.001f, 1, false, 4.0f },
                                                     { "past the top stays on the last", 8.0f, 1, false, 8.0f },
                                                     { "past the bottom stays on the first", 1.0f, -1, false, 1.0f },
                                                     { "fine is ignored", 2.0f, 1, true, 4.0f } });
}

TEST (WheelRules, TimeStepGrowsWithTheValue)
{
    // At a boundary such as 100 ms, going up takes the coarser step (+10) and going down the finer
    // one (-5); at 20 ms the steps are +2 and -1. Fine divides the step by five: 3000 would go up
    // by 200, but fine goes up by 40.
    expectSteps (time(), { { "100 ms up takes the coarser step", 100.0f, 1, false, 110.0f },
                           { "100 ms down takes the finer step", 100.0f, -1, false, 95.0f },
                           { "20 ms up", 20.0f, 1, false, 22.0f },
                           { "20 ms down", 20.0f, -1, false, 19.0f },
                           { "below 0.1 ms", 0.05f, 1, false, 0.06f },
                           { "off the grid up lands on it", 103.0f, 1, false, 110.0f },
                           { "off the grid down lands on it", 103.0f, -1, false, 100.0f },
                           { "seconds range", 3000.0f, 1, false, 3200.0f },
                           { "above 5 s", 6000.0f, 1, false, 6500.0f },
                           { "fine is a fifth", 3000.0f, 1, true, 3040.0f } });
}

TEST (WheelRules, RatioStopsEndOnTheMaximum)
{
    using Steps = std::vector<float>;
    // The fixed stops run up to 24. Stops above the maximum are dropped and the maximum is
    // appended unless it is already the last stop, so 20 is not repeated while 30 follows 24.
    EXPECT_EQ (ratioWheelSteps (20.0f), (Steps { 1, 2, 3, 4, 6, 8, 10, 12, 14, 16, 18, 20 })) << "maximum 20";
    EXPECT_EQ (ratioWheelSteps (30.0f), (Steps { 1, 2, 3, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 30 })) << "maximum 30";
    EXPECT_EQ (ratioWheelSteps (24.0005f).back(), 24.0f) << "a maximum within 0.001 of the last stop adds nothing";
    EXPECT_EQ (ratioWheelSteps (5.0f), (Steps { 1, 2, 3, 4, 5 })) << "maximum 5";
}

TEST (WheelRules, DefaultForPicksARuleByKindAndUnit)
{
    struct Row
    {
        const char* name;
        std::unique_ptr<juce::RangedAudioParameter> parameter;
        float from;
        int direction;
        bool fine;
        float expected;
    };
    // Choice and integer parameters step by one. A ±5 dB range steps 0.5 dB (0.2 snaps to 0.5) or
    // 0.1 dB with fine, and ±30 dB steps 1 dB. Time parameters use the time table, in ms even when
    // stored in seconds: 0.1 s is 100 ms and goes up to 110 ms, 0.11 s. Ratio 4 steps to the next
    // stop, 6. A 0..100 percent range steps 5 (12 snaps to 15) and a 0..20 range steps 1.
    Row rows[] {
        { "choice steps one entry",
          std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "c", 1 }, "C", juce::StringArray { "A", "B", "C" }, 0),
          1.0f, 1, false, 2.0f },
        { "integer steps by one", std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "i", 1 }, "I", 0, 10, 0), 4.0f, -1,
          false, 3.0f },
        { "narrow dB range steps 0.5 dB", floatParameter ({ -5.0f, 5.0f }, decibelText), 0.2f, 1, false, 0.5f },
        { "narrow dB range fine steps 0.1 dB", floatParameter ({ -5.0f, 5.0f }, decibelText), 0.0f, 1, true, 0.1f },
        { "wide dB range steps 1 dB", floatParameter ({ -30.0f, 30.0f }, decibelText), 0.2f, 1, false, 1.0f },
        { "milliseconds use the time table", floatParameter ({ 1.0f, 1000.0f }, millisecondText), 100.0f, -1, false, 95.0f },
        { "seconds shown in ms step in ms", floatParameter ({ 0.001f, 1.0f }, secondAsMillisecondText), 0.1f, 1, false, 0.11f },
        { "ratio steps through its stops", floatParameter ({ 1.0f, 20.0f }, ratioText), 4.0f, 1, false, 6.0f },
        { "wide percent steps 5", floatParameter ({ 0.0f, 100.0f }, percentText), 12.0f, 1, false, 15.0f },
        { "narrow percent steps 1", floatParameter ({ 0.0f, 20.0f }, percentText), 12.0f, 1, false, 13.0f },
    };
    for (auto& row : rows)
    {
        const auto rule = defaultFor (*row.parameter);
        ASSERT_TRUE (rule != nullptr) << row.name << ": a rule is chosen";
        EXPECT_NEAR (rule (row.from, row.direction, row.fine), row.expected, 1.0e-4f) << row.name << ": from " << row.from;
    }

    // The text has no unit, so defaultFor returns no rule.
    const auto plain = floatParameter ({ 0.0f, 1.0f }, plainText);
    EXPECT_TRUE (defaultFor (*plain) == nullptr) << "a unitless float gets no rule";
}
}

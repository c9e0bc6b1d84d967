/*
 * Table-driven tests of the text rules: each row pairs a case name with a callable that formats or
 * parses, plus the text or value expected. GoogleTest expands each table into one test per row
 * through INSTANTIATE_TEST_SUITE_P, naming every test after the row's name. New cases only need a
 * new row with a unique name.
 */
#include "framework/processor/TextRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
// One formatting case; name also becomes the test's name, so it may hold only letters, digits and
// underscores and must differ from every other row's name.
struct FormatCase
{
    const char* name;
    // A thunk, so each row can call any formatter with arguments of its own.
    std::function<juce::String()> format;
    // Written as UTF-8 bytes and decoded with CharPointer_UTF8 before comparing, so rows with
    // non-ASCII text compare as text rather than as raw chars.
    const char* expected;
};

// Lets GoogleTest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo (const FormatCase& row, std::ostream* out) { *out << row.name; }

class TextRuleFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P (TextRuleFormats, WriteTheExpectedText)
{
    const auto& row = GetParam();
    EXPECT_EQ (row.format(), juce::String (juce::CharPointer_UTF8 (row.expected)))
        << row.name << " should read \"" << row.expected << "\"";
}

// The rows sit on rounding boundaries: -0.04 with the plus flag expects "0.0 dB" with no sign,
// 999.6 Hz expects "1000 Hz" rather than "1.00 kHz", 9999 Hz expects "10.00 kHz" while 10000
// expects "10.0 kHz", and ratio 99.4 expects "99 : 1" while 100 switches to the special form.
const FormatCase formatCases[] = {
    { "decibels_nearZeroNegativeWithPlus", [] { return kalvo::formatDecibels (-0.04f, true); }, "0.0 dB" },
    { "decibels_positiveWithPlus", [] { return kalvo::formatDecibels (3.0f, true); }, "+3.0 dB" },
    { "decibels_positiveWithoutPlus", [] { return kalvo::formatDecibels (3.0f, false); }, "3.0 dB" },
    { "decibels_negativeRoundsToOneDecimal", [] { return kalvo::formatDecibels (-12.26f, true); }, "-12.3 dB" },
    { "decibels_zeroWithPlusHasNoSign", [] { return kalvo::formatDecibels (0.0f, true); }, "0.0 dB" },
    { "decibels_hundredHasNoDecimals", [] { return kalvo::formatDecibels (120.4f, true); }, "+120 dB" },
    { "frequency_roundsUpInWholeHertzBranch", [] { return kalvo::formatFrequency (999.6f); }, "1000 Hz" },
    { "frequency_oneKilohertz", [] { return kalvo::formatFrequency (1000.0f); }, "1.00 kHz" },
    { "frequency_justBelowTenKilohertz", [] { return kalvo::formatFrequency (9999.0f); }, "10.00 kHz" },
    { "frequency_tenKilohertz", [] { return kalvo::formatFrequency (10000.0f); }, "10.0 kHz" },
    { "frequency_fortyHertz", [] { return kalvo::formatFrequency (40.0f); }, "40.0 Hz" },
    { "frequency_fiveHertz", [] { return kalvo::formatFrequency (5.0f); }, "5.00 Hz" },
    { "frequency_wholeHertz", [] { return kalvo::formatFrequency (440.4f); }, "440 Hz" },
    { "time_roundsUpInWholeMillisecondBranch", [] { return kalvo::formatTime (999.7f); }, "1000 ms" },
    { "time_oneSecond", [] { return kalvo::formatTime (1000.0f); }, "1.00 s" },
    { "time_belowTenMilliseconds", [] { return kalvo::formatTime (2.5f); }, "2.50 ms" },
    { "time_tensOfMilliseconds", [] { return kalvo::formatTime (25.0f); }, "25.0 ms" },
    { "time_hundredsOfMilliseconds", [] { return kalvo::formatTime (250.0f); }, "250 ms" },
    { "percent_roundsToWhole", [] { return kalvo::formatPercent (99.6f); }, "100%" },
    { "percent_zero", [] { return kalvo::formatPercent (0.0f); }, "0%" },
    { "ratio_oneAndAHalf", [] { return kalvo::formatRatio (1.5f); }, "1.5 : 1" },
    { "ratio_two", [] { return kalvo::formatRatio (2.0f); }, "2 : 1" },
    { "ratio_twoAndAHalf", [] { return kalvo::formatRatio (2.5f); }, "2.5 : 1" },
    { "ratio_eight", [] { return kalvo::formatRatio (8.0f); }, "8 : 1" },
    { "ratio_hundredIsInfinite", [] { return kalvo::formatRatio (100.0f); }, "\xe2\x88\x9e : 1" },
    { "ratio_justBelowInfinity", [] { return kalvo::formatRatio (99.4f); }, "99 : 1" },
    { "ratio_nearlyWhole", [] { return kalvo::formatRatio (2.04f); }, "2 : 1" },
    { "ratio_tenAndAboveIsWhole", [] { return kalvo::formatRatio (12.3f); }, "12 : 1" },
};

// The lambda turns each row's name into the test name; a duplicate name makes the instantiation
// fail.
INSTANTIATE_TEST_SUITE_P (Cases, TextRuleFormats, ::testing::ValuesIn (formatCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// One parsing case: the function under test, the text fed to it and the float it must yield.
struct ParseCase
{
    const char* name;
    // Holds the parse functions themselves, so each must take a const juce::String& and return
    // float.
    std::function<float (const juce::String&)> parse;
    const char* text;
    float expected;
};

void PrintTo (const ParseCase& row, std::ostream* out) { *out << row.name; }

class TextRuleParses : public ::testing::TestWithParam<ParseCase> {};

TEST_P (TextRuleParses, ReadTheExpectedValue)
{
    const auto& row = GetParam();
    // EXPECT_FLOAT_EQ allows a few units in the last place; the infinity rows pass because
    // infinity equals infinity, while a NaN result would always fail.
    EXPECT_FLOAT_EQ (row.parse (juce::String (juce::CharPointer_UTF8 (row.text))), row.expected)
        << row.name << ": \"" << row.text << "\" should read " << row.expected;
}

// The number rows expect units and padding to be ignored, a comma to act as decimal point, text
// without digits or an empty string to read as 0, and exponents too large or too small for a float
// to saturate to infinity or 0. The unit rows expect "k" or "kHz" to multiply frequency by 1000
// and "s" to turn seconds into milliseconds, while "ms" stays as it is, in either letter case.
const ParseCase parseCases[] = {
    { "number_ignoresUnit", kalvo::parseNumber, "-6 dB", -6.0f },
    { "number_commaIsDecimalPoint", kalvo::parseNumber, "+3,5", 3.5f },
    { "number_textWithoutDigitsIsZero", kalvo::parseNumber, "abc", 0.0f },
    { "number_emptyIsZero", kalvo::parseNumber, "", 0.0f },
    { "number_paddedPercent", kalvo::parseNumber, "  75 % ", 75.0f },
    { "number_exponentBeyondAnyFloatIsInfinite", kalvo::parseNumber, "1e4294967297", std::numeric_limits<float>::infinity() },
    { "number_tenDigitExponentIsInfinite", kalvo::parseNumber, "2e2147483648", std::numeric_limits<float>::infinity() },
    { "number_negativeExponentBeyondAnyFloatIsZero", kalvo::parseNumber, "1e-4294967297", 0.0f },
    { "number_exponentWithLeadingZeros", kalvo::parseNumber, "5e-00000000000002", 0.05f },
    { "time_exponentBeyondAnyFloatIsInfinite", kalvo::parseTime, "3e99999999999 ms", std::numeric_limits<float>::infinity() },
    { "frequency_kiloSuffix", kalvo::parseFrequency, "1.5k", 1500.0f },
    { "frequency_upperCaseKilohertzWithComma", kalvo::parseFrequency, "1,5 KHZ", 1500.0f },
    { "frequency_hertz", kalvo::parseFrequency, "1500 Hz", 1500.0f },
    { "frequency_exponent", kalvo::parseFrequency, "1e3", 1000.0f },
    { "time_seconds", kalvo::parseTime, "1.5 s", 1500.0f },
    { "time_millisecondsIsNotSeconds", kalvo::parseTime, "20ms", 20.0f },
    { "time_blankPadded", kalvo::parseTime, "  20  ", 20.0f },
    { "time_upperCaseSeconds", kalvo::parseTime, "2 S", 2000.0f },
};

INSTANTIATE_TEST_SUITE_P (Cases, TextRuleParses, ::testing::ValuesIn (parseCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
}

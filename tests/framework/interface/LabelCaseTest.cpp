/*
 * Table-driven test of toLabelCase: each row pairs an input with the label it should become, and
 * the loop compares them one by one, naming the failing input in the message.
 */
#include "framework/interface/LabelCase.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
struct LabelRow
{
    const char* input;
    const char* expected;
};

TEST (LabelCase, Cases)
{
    // Rows cover unit suffixes, acronyms, an all-caps word, a digit-led word ("12dB" becomes
    // "12db"), doubled and leading spaces that must survive unchanged, and the empty string.
    const LabelRow rows[] {
        { "Output Gain", "output gain" },   { "Gain dB", "gain dB" },     { "Freq kHz", "freq kHz" },
        { "Loudness LUFS", "loudness LUFS" }, { "Stereo LR", "stereo LR" }, { "MS Mode", "MS mode" },
        { "STEREO", "stereo" },             { "Two  Spaces", "two  spaces" }, { "DB", "DB" },
        { "Hz", "Hz" },                     { "HZ", "HZ" },               { "Q", "Q" },
        { "12dB", "12db" },                 { "X-2", "X-2" },             { "", "" },
        { " Lead", " lead" },               { "LU", "LU" },               { "dBTP Ceiling", "dBTP ceiling" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (toLabelCase (row.input), juce::String (row.expected)) << "input \"" << row.input << "\"";
}
}
}

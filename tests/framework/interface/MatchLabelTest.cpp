/*
 * Parameterised test of matchLabelText: when off, the label reads plain "Match"; when on, it shows
 * the gain rounded to the nearest 0.5 dB with one decimal. Positive values take a plus sign and
 * zero takes none.
 */
#include "framework/interface/MatchLabel.h"

#include "support/RowName.h"

#include <gtest/gtest.h>

#include <limits>

namespace kalvo
{
namespace
{
// One parameter row: a case name, the on flag, the gain in dB, and the label text expected.
struct LabelCase
{
    const char* name;
    bool on;
    float gainDb;
    const char* expected;
};

class MatchLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P (MatchLabel, ShowsTheGainInHalfDecibels)
{
    const auto& c = GetParam();
    EXPECT_EQ (matchLabelText (c.on, c.gainDb), juce::String (c.expected)) << "gain " << c.gainDb << " dB";
}

// Ties round away from zero (0.25 gives +0.5 and -0.25 gives -0.5), -0.2 rounds to an unsigned
// 0.0, -12.74 gives -12.5, and NaN falls back to 0.0.
INSTANTIATE_TEST_SUITE_P (
    Gains, MatchLabel,
    ::testing::Values (LabelCase { "off", false, 3.0f, "Match" },
                       LabelCase { "quarter_rounds_up", true, 0.25f, "Match +0.5" },
                       LabelCase { "small_cut_is_zero", true, -0.2f, "Match 0.0" },
                       LabelCase { "zero", true, 0.0f, "Match 0.0" },
                       LabelCase { "negative_quarter_away_from_zero", true, -0.25f, "Match -0.5" },
                       LabelCase { "boost", true, 3.2f, "Match +3.0" },
                       LabelCase { "cut", true, -12.74f, "Match -12.5" },
                       LabelCase { "not_a_number", true, std::numeric_limits<float>::quiet_NaN(), "Match 0.0" }),
    test::RowName());
}
}

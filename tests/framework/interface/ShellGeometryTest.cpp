/*
 * Tests the editor shell's geometry helpers against a 1100 x 720 base. scaledEditorSize rounds the
 * base times a scale clamped between 0.6 and 3. contentTransform fits the base uniformly into a
 * window and centres the spare band on whole pixels. needsAspectCorrection and
 * aspectCorrectedScale turn a host-imposed size back into the base aspect, following the side that
 * changed more. splitShellAreas cuts header and footer strips before the product area gets the
 * rest.
 */
#include "framework/interface/ShellGeometry.h"

#include "support/RowName.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
const juce::Point<int> base { 1100, 720 };

struct ScaledSizeCase
{
    const char* name;
    float scale;
    juce::Point<int> expected;
};

class ScaledEditorSize : public ::testing::TestWithParam<ScaledSizeCase> {};

TEST_P (ScaledEditorSize, IsTheBaseSizeTimesTheClampedScale)
{
    const auto& c = GetParam();
    EXPECT_EQ (scaledEditorSize (base, c.scale), c.expected) << "scale " << c.scale;
}

// 1.27 gives 1397 x 914.4, rounded to 914. 0.5 and 4.0 land at the clamp limits, 0.6 times (660 x
// 432) and 3 times (3300 x 2160).
INSTANTIATE_TEST_SUITE_P (Scales, ScaledEditorSize,
                          ::testing::Values (ScaledSizeCase { "unity", 1.0f, { 1100, 720 } },
                                             ScaledSizeCase { "quarter_up", 1.25f, { 1375, 900 } },
                                             ScaledSizeCase { "half_up", 1.5f, { 1650, 1080 } },
                                             ScaledSizeCase { "rounded", 1.27f, { 1397, 914 } },
                                             ScaledSizeCase { "below_minimum", 0.5f, { 660, 432 } },
                                             ScaledSizeCase { "above_maximum", 4.0f, { 3300, 2160 } }),
                          test::RowName());

// The scale is the smaller of width / 1100 and height / 720. For 1400 x 720 that is min(1.27, 1) =
// 1, leaving (1400 - 1100) / 2 = 150 on each side. 1101 wide leaves a half-pixel offset, which
// floors to 0.
TEST (ContentTransform, ScalesUniformlyAndCentresTheSpareBand)
{
    const auto wide = contentTransform ({ 1400, 720 }, base);
    EXPECT_FLOAT_EQ (wide.mat00, 1.0f) << "1400 x 720 keeps the content at scale 1";
    EXPECT_FLOAT_EQ (wide.mat11, 1.0f);
    EXPECT_FLOAT_EQ (wide.mat02, 150.0f) << "a 150 px band on each side";
    EXPECT_FLOAT_EQ (wide.mat12, 0.0f);

    const auto tall = contentTransform ({ 1650, 1200 }, base);
    EXPECT_FLOAT_EQ (tall.mat00, 1.5f) << "the narrower fit decides the scale";
    EXPECT_FLOAT_EQ (tall.mat11, 1.5f);
    EXPECT_FLOAT_EQ (tall.mat02, 0.0f);
    EXPECT_FLOAT_EQ (tall.mat12, 60.0f) << "(1200 - 1080) / 2 above the content";

    const auto odd = contentTransform ({ 1101, 720 }, base);
    EXPECT_FLOAT_EQ (odd.mat02, 0.0f) << "the offset is floored to a whole pixel";
}

// size is what the host imposed, and settled is the last size the editor accepted. needed and
// corrected are the expected outcome.
struct CorrectionCase
{
    const char* name;
    juce::Point<int> size, settled;
    bool needed;
    juce::Point<int> corrected;
};

class AspectCorrection : public ::testing::TestWithParam<CorrectionCase> {};

TEST_P (AspectCorrection, FollowsTheSideThatChangedMore)
{
    const auto& c = GetParam();
    ASSERT_EQ (needsAspectCorrection (c.size, base), c.needed) << c.size.x << " x " << c.size.y;
    // The corrected size is checked only for sizes that need correction.
    if (c.needed)
    {
        EXPECT_EQ (scaledEditorSize (base, aspectCorrectedScale (c.size, c.settled, base)), c.corrected)
            << "corrected size of " << c.size.x << " x " << c.size.y;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Sizes, AspectCorrection,
    ::testing::Values (CorrectionCase { "host_widened", { 1400, 720 }, { 1100, 720 }, true, { 1400, 916 } },
                       CorrectionCase { "host_heightened", { 1100, 900 }, { 1100, 720 }, true, { 1375, 900 } },
                       CorrectionCase { "never_settled", { 1100, 900 }, { 0, 0 }, true, { 1100, 720 } },
                       CorrectionCase { "beyond_limits", { 4000, 720 }, { 1100, 720 }, true, { 3300, 2160 } },
                       CorrectionCase { "within_tolerance", { 1104, 720 }, { 1100, 720 }, false, {} },
                       CorrectionCase { "at_tolerance", { 1105, 720 }, { 1100, 720 }, true, { 1105, 723 } },
                       CorrectionCase { "no_height", { 500, 0 }, { 1100, 720 }, false, {} }),
    test::RowName());

struct AreasCase
{
    const char* name;
    juce::Rectangle<int> bounds, header, footer, product;
};

class ShellAreasSplit : public ::testing::TestWithParam<AreasCase> {};

// The header takes up to 52 px from the top and the footer up to 32 px of what remains. The
// product area gets whatever is left between them, which may be zero high. With only 70 px, the
// footer is squeezed to 18 and the product area to nothing.
TEST_P (ShellAreasSplit, GivesHeaderAndFooterTheirStripsFirst)
{
    const auto& c = GetParam();
    const auto areas = splitShellAreas (c.bounds);
    EXPECT_EQ (areas.header, c.header) << "header";
    EXPECT_EQ (areas.footer, c.footer) << "footer";
    EXPECT_EQ (areas.product, c.product) << "product area";
}

INSTANTIATE_TEST_SUITE_P (
    Bounds, ShellAreasSplit,
    ::testing::Values (AreasCase { "base", { 0, 0, 1100, 720 }, { 0, 0, 1100, 52 }, { 0, 688, 1100, 32 }, { 0, 52, 1100, 636 } },
                       AreasCase { "only_header_room", { 0, 0, 200, 40 }, { 0, 0, 200, 40 }, { 0, 40, 200, 0 }, { 0, 40, 200, 0 } },
                       AreasCase { "footer_squeezed", { 0, 0, 200, 70 }, { 0, 0, 200, 52 }, { 0, 52, 200, 18 }, { 0, 52, 200, 0 } }),
    test::RowName());
}
}

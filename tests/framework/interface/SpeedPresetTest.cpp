/*
 * Checks the time constants that makeSpeedPreset returns for slow, medium and fast. Speeds outside
 * 0..2, such as 7 or -1, must give the medium values. The slope argument of 3.0 is expected back
 * unchanged in slopeDbPerOct for every row. Every field is compared with exact equality, so the
 * constants must match bit for bit.
 */
#include "framework/interface/SpeedPreset.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
TEST (SpeedPreset, TimeConstantsPerSpeed)
{
    struct Row
    {
        const char* name;
        int speed;
        SpeedPreset expected;
    };
    const Row rows[] { { "slow", 0, { 110.0f, 35.0f, 650.0f, 3.0f, 0.125f } },
                       { "medium", 1, { 50.0f, 20.0f, 300.0f, 3.0f, 1.0f / 12.0f } },
                       { "fast", 2, { 20.0f, 8.0f, 130.0f, 3.0f, 1.0f / 12.0f } },
                       { "unknown counts as medium", 7, { 50.0f, 20.0f, 300.0f, 3.0f, 1.0f / 12.0f } },
                       { "negative counts as medium", -1, { 50.0f, 20.0f, 300.0f, 3.0f, 1.0f / 12.0f } } };
    for (const auto& row : rows)
    {
        const auto preset = makeSpeedPreset (row.speed, 3.0f);
        EXPECT_EQ (preset.binTimeMs, row.expected.binTimeMs) << row.name;
        EXPECT_EQ (preset.attackMs, row.expected.attackMs) << row.name;
        EXPECT_EQ (preset.releaseMs, row.expected.releaseMs) << row.name;
        EXPECT_EQ (preset.slopeDbPerOct, row.expected.slopeDbPerOct) << row.name;
        EXPECT_EQ (preset.smoothingOctaves, row.expected.smoothingOctaves) << row.name;
    }
}
}
}

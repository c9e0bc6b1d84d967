/*
 * Table-driven test of isRunaway: each row fills count samples with 0.25, puts one value at an
 * index, and checks the verdict. A NaN, an infinity, or a magnitude of 10000 or more is flagged
 * wherever it sits, and an empty buffer is not.
 */
#include "equalizer/engine/RunawayGuard.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
using quirn::isRunaway;

TEST (RunawayGuard, FindsANaNOrARunawaySampleWhereverItSits)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct { const char* name; int count, at; float value; bool expected; } rows[] {
        { "all quiet", 37, 0, 0.5f, false },
        { "just below the level", 37, 12, -9999.0f, false },
        { "the level itself", 37, 12, 10000.0f, true },
        { "a negative runaway", 37, 3, -20000.0f, true },
        { "a NaN among the first four", 37, 2, nan, true },
        { "a NaN in the tail after the last four", 37, 36, nan, true },
        { "an infinity", 8, 7, std::numeric_limits<float>::infinity(), true },
        { "a single runaway sample", 1, 0, 1.0e6f, true },
        { "no samples", 0, 0, 0.0f, false },
    };
    for (const auto& row : rows)
    {
        std::vector<float> samples (static_cast<size_t> (row.count), 0.25f);
        // The zero-length row has no element to overwrite, so the write is skipped.
        if (row.count > 0)
            samples[static_cast<size_t> (row.at)] = row.value;
        EXPECT_EQ (isRunaway (samples.data(), row.count), row.expected) << row.name;
    }
}

} // namespace

#include "framework/processor/SanitiseBuffer.h"
#include "support/FloatBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace kalvo::testing
{
// The check runs over wide vectors, several maxima side by side, and a shorter tail: one bad
// sample must be found at any place in blocks of any length, and a clean block copied bit for bit.
TEST (SanitiseSamples, FindsOneBadSampleAnywhereAndCopiesCleanBlocksExactly)
{
    constexpr auto infinity = std::numeric_limits<float>::infinity();
    struct Case { const char* name; float value; float repaired; };
    const Case bad[] = {
        { "NaN", std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { "negative NaN", -std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { "+infinity", infinity, 0.0f },
        { "-infinity", -infinity, 0.0f },
        { "just above the limit", std::nextafter (maximumSampleMagnitude, infinity), maximumSampleMagnitude },
        { "far below minus the limit", -1.0e30f, -maximumSampleMagnitude },
    };
    // Values a clean block may hold, which must pass untouched, sign of zero and denormals included.
    const float clean[] = { maximumSampleMagnitude, -maximumSampleMagnitude, -0.0f,
                            std::numeric_limits<float>::denorm_min(), -0.25f };

    for (const int length : { 1, 15, 16, 17, 63, 64, 65, 127, 128, 129, 200, 512 })
    {
        std::vector<float> block ((size_t) length), copy ((size_t) length);
        const auto fill = [&]
        {
            for (int i = 0; i < length; ++i)
                block[(size_t) i] = clean[i % 5];
        };

        fill();
        sanitiseSamples (block.data(), copy.data(), length);
        for (int i = 0; i < length; ++i)
        {
            ASSERT_EQ (bitsOf (block[(size_t) i]), bitsOf (clean[i % 5])) << "length " << length << ", clean sample " << i;
            ASSERT_EQ (bitsOf (copy[(size_t) i]), bitsOf (clean[i % 5])) << "length " << length << ", copy of sample " << i;
        }

        for (const auto& c : bad)
            for (int at = 0; at < length; ++at)
            {
                fill();
                block[(size_t) at] = c.value;
                sanitiseSamples (block.data(), copy.data(), length);
                ASSERT_EQ (block[(size_t) at], c.repaired) << c.name << " at " << at << " of " << length;
                ASSERT_EQ (copy[(size_t) at], c.repaired) << c.name << " at " << at << " of " << length << ", in the copy";
            }
    }
}
} // namespace kalvo::testing

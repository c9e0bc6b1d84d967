/*
 * Checks that AxisBuckets, built over an ascending axis, answers a lookup with the index of the
 * first point above the value or the one before it. Values off the axis and infinities map to the
 * matching end (0 or the axis size), and NaN maps to one of the two ends.
 */
#include <gtest/gtest.h>

#include "equalizer/engine/AxisBuckets.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace quirn
{
namespace
{

TEST (AxisBuckets, EstimateIsTheFirstPointAboveOrTheOneBefore)
{
    std::vector<double> axis;
    // Points grow by a ratio of 1.05 from 5 up to about 21600, evenly spaced on a log scale.
    for (auto f = 5.0; f <= 21600.0; f *= 1.05)
        axis.push_back (f);

    AxisBuckets buckets;
    buckets.build (axis.data(), int (axis.size()));

    // Values between the points, from below the axis to above it, and the points themselves.
    std::vector<double> values (axis);
    // The probe values start below the axis and end above it, stepping by a ratio of 1.0037.
    for (auto t = 1.0; t < 40000.0; t *= 1.0037)
        values.push_back (t);

    for (const auto value : values)
    {
        const auto exact = int (std::upper_bound (axis.begin(), axis.end(), value) - axis.begin());
        const auto estimate = buckets.firstAboveOrOneLess (value);
        // An answer one below the exact std::upper_bound index is accepted; anything further off
        // fails.
        ASSERT_TRUE (estimate == exact || estimate == exact - 1)
            << "value " << value << ": estimate " << estimate << ", first point above " << exact;
    }
}

TEST (AxisBuckets, ValuesOffTheAxisGiveItsEnds)
{
    const double axis[] { 1e-7, 2e-7, 4e-7, 0.5 };
    AxisBuckets buckets;
    buckets.build (axis, 4);

    struct Case
    {
        const char* name;
        double value;
        int expected;
    };
    const Case cases[] {
        { "below the axis", 1e-9, 0 },
        { "negative", -3.0, 0 },
        { "minus infinity", -std::numeric_limits<double>::infinity(), 0 },
        { "above the axis", 2.0, 4 },
        { "infinity", std::numeric_limits<double>::infinity(), 4 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (buckets.firstAboveOrOneLess (c.value), c.expected) << c.name;

    const auto nan = buckets.firstAboveOrOneLess (std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE (nan == 0 || nan == 4) << "not a number gives an end, got " << nan;
}

} // namespace
} // namespace quirn

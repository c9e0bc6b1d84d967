#pragma once

#include <cstdint>

namespace quirn
{

/** Locates a value on an ascending axis of positive values without a search. A double's bit
    pattern, cut to its exponent and top six mantissa bits, numbers buckets at most 1.6 % wide;
    on an axis whose neighbours differ by more than that, a bucket holds at most one point, so
    the first point of the value's bucket is the first point above it or the one before. */
class AxisBuckets
{
public:
    static constexpr int maxBuckets = 2560;   ///< 40 octaves of values

    /** Indexes an axis of up to 65535 points spanning at most 40 octaves (a longer span is
        cut at its top, where the estimates stay at the last bucket's first point). */
    void build (const double* axis, int size) noexcept;

    /** The first axis index above t, or one less: 0 below the axis and for negative t, the
        axis size above it; one of the two ends for a not-a-number t. */
    int firstAboveOrOneLess (double t) const noexcept
    {
        const auto b = bucketOf (t) - firstBucket;
        if (b < 0)
            return 0;
        if (b >= bucketCount)
            return axisSize;
        return firstIndex[b];
    }

private:
    // Positive doubles order as their bit patterns; negative ones come out negative.
    static std::int64_t bucketOf (double value) noexcept { return __builtin_bit_cast (std::int64_t, value) >> (52 - 6); }

    std::int64_t firstBucket = 0;
    int bucketCount = 0;
    int axisSize = 0;
    std::uint16_t firstIndex[maxBuckets + 1] {};   // first axis index in bucket firstBucket + b or later
};

} // namespace quirn

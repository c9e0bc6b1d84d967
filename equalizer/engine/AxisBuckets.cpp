#include "AxisBuckets.h"

#include <algorithm>
#include <cstring>

namespace quirn
{

std::int64_t AxisBuckets::bucketOf (double value) noexcept
{
    // Positive doubles order as their bit patterns; negative ones come out negative.
    std::int64_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    return bits >> (52 - 6);
}

void AxisBuckets::build (const double* axis, int size) noexcept
{
    axisSize = size;
    bucketCount = 0;

    if (size <= 0)
        return;

    firstBucket = bucketOf (axis[0]);
    bucketCount = int (std::min<std::int64_t> (bucketOf (axis[size - 1]) - firstBucket + 1, maxBuckets));
    int k = 0;
    for (int b = 0; b <= bucketCount; ++b)
    {
        while (k < size && bucketOf (axis[k]) < firstBucket + b)
            ++k;
        firstIndex[b] = std::uint16_t (k);
    }
}

int AxisBuckets::firstAboveOrOneLess (double t) const noexcept
{
    const auto b = bucketOf (t) - firstBucket;

    if (b < 0)
        return 0;

    if (b >= bucketCount)
        return axisSize;

    return firstIndex[b];
}

} // namespace quirn

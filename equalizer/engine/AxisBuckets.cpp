/*
 * Fills the bucket table that firstAboveOrOneLess reads.
 */
#include "AxisBuckets.h"

#include <algorithm>

namespace quirn
{

void AxisBuckets::build (const double* axis, int size) noexcept
{
    axisSize = size;
    bucketCount = 0;

    if (size <= 0)
        return;

    firstBucket = bucketOf (axis[0]);
    bucketCount = int (std::min<std::int64_t> (bucketOf (axis[size - 1]) - firstBucket + 1, maxBuckets));
    int k = 0;
    // Entry b holds the first index whose bucket is at least firstBucket + b. The bucketCount + 1
    // entries close the last bucket too.
    for (int b = 0; b <= bucketCount; ++b)
    {
        while (k < size && bucketOf (axis[k]) < firstBucket + b)
            ++k;
        firstIndex[b] = std::uint16_t (k);
    }
}

} // namespace quirn

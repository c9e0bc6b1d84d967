#pragma once

// The glides' exponentials in vectors of lanes. Included after MatchedLanes.h, for the same
// reason and in the same way: everything here has internal linkage.

#include "equalizer/engine/GlideExponentials.h"
#include "equalizer/engine/MatchedLanes.h"

namespace quirn
{
namespace
{
template <typename Lane>
inline void glideExponentialGroups (GlideExponentials& lanes, int count)
{
    using V = typename Lane::Value;
    constexpr int width = static_cast<int> (sizeof (V) / sizeof (double));
    for (int i = 0; i < count; i += width)
        storeLanes (lanes.value + i, exponential<Lane> (loadLanes<V> (lanes.exponent + i)));
}
} // namespace
} // namespace quirn

#pragma once

namespace quirn
{

/** sin (k pi / (2N)) for an order N of 1..16 and k of 0..2N, from a table filled once when the
    module loads, so that a design evaluates no sine for its pole angles. */
double butterworthSine (int order, int k) noexcept;

/** cos (k pi / (2N)), the same way. */
double butterworthCosine (int order, int k) noexcept;

} // namespace quirn

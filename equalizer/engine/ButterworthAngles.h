#pragma once

namespace quirn
{

/** sin ((2i - 1) pi / (2N)) for a Butterworth order N of 1..16 and i of 1..N/2, from a table
    filled once when the module loads, so that a design evaluates no sine for it. */
double butterworthSine (int order, int i) noexcept;

/** cos ((2i - 1) pi / (2N)), the same way. */
double butterworthCosine (int order, int i) noexcept;

} // namespace quirn

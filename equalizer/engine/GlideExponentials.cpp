/*
 * Dispatches the glides' exponentials to the kernel path active at run time, and evaluates one
 * exponent through the same scalar exponential.
 */
#include "GlideExponentials.h"

#include "ChainKernels.h"
#include "LaneMath.h"

namespace quirn
{

float glideExponential (float exponent) noexcept
{
    return static_cast<float> (exponential<ScalarLane> (static_cast<double> (exponent)));
}

void glideExponentials (GlideExponentials& lanes, int count) noexcept
{
    // No count, or more than the 32 lanes, computes nothing.
    if (count <= 0 || count > GlideExponentials::capacity)
        return;
    switch (activeKernelPath())
    {
        case KernelPath::avx512: glideExponentialsAvx512 (lanes, count); break;
        case KernelPath::avx2: glideExponentialsAvx2 (lanes, count); break;
        case KernelPath::sse2: glideExponentialsSse2 (lanes, count); break;
    }
}

} // namespace quirn

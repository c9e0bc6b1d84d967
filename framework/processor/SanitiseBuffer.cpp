#include "SanitiseBuffer.h"

#include "VectorClones.h"

#include <algorithm>

#include <cstdint>
#include <cstring>

namespace kalvo
{
namespace
{
// Written so that the compiler turns it into branch-free vector code.
KALVO_VECTOR_CLONES
void sanitiseChannel (float* __restrict x, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto v = x[i];
        std::uint32_t bits;
        std::memcpy (&bits, &v, sizeof (bits));
        const auto clamped = std::min (std::max (v, -maximumSampleMagnitude), maximumSampleMagnitude);
        // All exponent bits set: NaN or infinity.
        x[i] = (bits & 0x7f800000u) == 0x7f800000u ? 0.0f : clamped;
    }
}
}

void sanitiseBuffer (juce::AudioBuffer<float>& buffer) noexcept
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        sanitiseChannel (buffer.getWritePointer (ch), buffer.getNumSamples());
}
}

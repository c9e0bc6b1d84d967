#include "SanitiseBuffer.h"

#include <cstdint>
#include <cstring>

namespace kalvo
{
namespace
{
float sanitise (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    const auto clamped = x > maximumSampleMagnitude ? maximumSampleMagnitude
                                                    : (x < -maximumSampleMagnitude ? -maximumSampleMagnitude : x);
    // All exponent bits set: NaN or infinity.
    return (bits & 0x7f800000u) == 0x7f800000u ? 0.0f : clamped;
}
}

void sanitiseBuffer (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto n = buffer.getNumSamples();
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* x = buffer.getWritePointer (ch);
        for (int i = 0; i < n; ++i)
            x[i] = sanitise (x[i]);
    }
}
}

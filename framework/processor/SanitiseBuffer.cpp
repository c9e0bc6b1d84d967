#include "SanitiseBuffer.h"

#include "VectorClones.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kalvo
{
namespace
{
constexpr std::uint32_t magnitudeBits = 0x7fffffffu;
constexpr std::uint32_t exponentBits = 0x7f800000u;
// The bit pattern of maximumSampleMagnitude: a magnitude's bits above it are a larger value,
// an infinity or a NaN.
constexpr std::uint32_t largestCleanBits = 0x49742400u;

std::uint32_t bitsOf (float v) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &v, sizeof (bits));
    return bits;
}

// Repairs are rare: the common pass only looks (and copies), taking the largest magnitude's
// bits with integer maxima that vectorise cleanly, and leaves clean samples, denormals
// included, untouched.
KALVO_VECTOR_CLONES
bool anyNeedsRepair (const float* __restrict x, int n) noexcept
{
    std::uint32_t largest = 0;
#pragma GCC unroll 4
    for (int i = 0; i < n; ++i)
        largest = std::max (largest, bitsOf (x[i]) & magnitudeBits);
    return largest > largestCleanBits;
}

KALVO_VECTOR_CLONES
bool copyAndCheck (const float* __restrict x, float* __restrict copy, int n) noexcept
{
    std::uint32_t largest = 0;
#pragma GCC unroll 4
    for (int i = 0; i < n; ++i)
    {
        copy[i] = x[i];
        largest = std::max (largest, bitsOf (x[i]) & magnitudeBits);
    }
    return largest > largestCleanBits;
}

KALVO_VECTOR_CLONES
void repair (float* __restrict x, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto v = x[i];
        const auto clamped = std::min (std::max (v, -maximumSampleMagnitude), maximumSampleMagnitude);
        x[i] = (bitsOf (v) & exponentBits) == exponentBits ? 0.0f : clamped;
    }
}
}

void sanitiseSamples (float* samples, int numSamples) noexcept
{
    if (anyNeedsRepair (samples, numSamples))
        repair (samples, numSamples);
}

void sanitiseSamples (float* samples, float* copy, int numSamples) noexcept
{
    if (! copyAndCheck (samples, copy, numSamples))
        return;
    repair (samples, numSamples);
    std::copy_n (samples, numSamples, copy);
}

void sanitiseBuffer (juce::AudioBuffer<float>& buffer) noexcept
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        sanitiseSamples (buffer.getWritePointer (ch), buffer.getNumSamples());
}
}

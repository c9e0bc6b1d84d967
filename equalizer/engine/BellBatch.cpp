/*
 * Designs up to sixteen 12 dB/oct bells at once. designTwelveDbBells writes each setting, clamped,
 * into a BellLanes lane through setBellLane. designBellLanes then gives the unused lanes a default
 * bell, runs the vector design of the active kernel path and copies each used lane's five
 * coefficients into sections.
 */
#include "BellBatch.h"

#include "ChainKernels.h"

namespace quirn
{

void designBellLanes (BellLanes& bells, int count, double sampleRate, BiquadSection* sections) noexcept
{
    // A count of zero, a negative count or one above sixteen writes no section and leaves sections
    // as they were.
    if (count <= 0 || count > BellLanes::capacity)
        return;

    // The lanes past count design a plain bell that nobody reads.
    for (int i = count; i < BellLanes::capacity; ++i)
        setBellLane (bells, i, BellSettings {}, sampleRate);

    switch (activeKernelPath())
    {
        case KernelPath::avx512: designBellLanesAvx512 (bells, count, sampleRate); break;
        case KernelPath::avx2: designBellLanesAvx2 (bells, count, sampleRate); break;
        case KernelPath::sse2: designBellLanesSse2 (bells, count, sampleRate); break;
    }

    // The kernels leave their results in the lane arrays, and only the first count lanes are
    // copied out.
    for (int i = 0; i < count; ++i)
        sections[i] = { bells.b0[i], bells.b1[i], bells.b2[i], bells.a1[i], bells.a2[i] };
}

void designTwelveDbBells (const BellSettings* settings, int count, double sampleRate, BiquadSection* sections) noexcept
{
    if (count <= 0 || count > BellLanes::capacity)
        return;

    BellLanes bells;
    for (int i = 0; i < count; ++i)
        setBellLane (bells, i, settings[i], sampleRate);
    designBellLanes (bells, count, sampleRate, sections);
}

} // namespace quirn

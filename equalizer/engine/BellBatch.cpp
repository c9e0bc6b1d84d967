#include "BellBatch.h"

#include "BellLanes.h"
#include "ChainKernels.h"
#include "FilterSettings.h"

#include <cmath>

namespace quirn
{

void designTwelveDbBells (const BellSettings* settings, int count, double sampleRate, BiquadSection* sections) noexcept
{
    if (count <= 0 || count > BellLanes::capacity)
        return;

    // The settings as designBand and designFilter take them; the lanes past count design a
    // plain bell that nobody reads.
    BellLanes bells;
    const auto setLane = [&] (int i, const BellSettings& s)
    {
        bells.frequency[i] = clampFrequency (s.frequency, sampleRate);
        bells.gainDb[i] = std::isfinite (s.gainDb) ? double (s.gainDb) : 0.0;
        bells.q[i] = clampQ (s.q);
    };
    for (int i = 0; i < count; ++i)
        setLane (i, settings[i]);
    for (int i = count; i < BellLanes::capacity; ++i)
        setLane (i, BellSettings {});

    switch (activeKernelPath())
    {
        case KernelPath::avx512: designBellLanesAvx512 (bells, count, sampleRate); break;
        case KernelPath::avx2: designBellLanesAvx2 (bells, count, sampleRate); break;
        case KernelPath::sse2: designBellLanesSse2 (bells, count, sampleRate); break;
    }

    for (int i = 0; i < count; ++i)
        sections[i] = { bells.b0[i], bells.b1[i], bells.b2[i], bells.a1[i], bells.a2[i] };
}

} // namespace quirn

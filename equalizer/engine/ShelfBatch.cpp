#include "ShelfBatch.h"

#include "ChainKernels.h"
#include "FilterSettings.h"
#include "ShelfLanes.h"
#include "ShelfMatchError.h"

#include "ShelfFormulaLanes.h"

#include <cmath>

namespace quirn
{

void designTwelveDbShelves (const ShelfSettings* settings, int count, double sampleRate, BiquadSection* sections) noexcept
{
    if (count <= 0 || count > ShelfLanes::capacity)
        return;

    // The settings as designBand and designFilter take them; the lanes past count design a
    // plain shelf that nobody reads.
    ShelfLanes shelves;
    for (int i = 0; i < ShelfLanes::capacity; ++i)
    {
        const auto s = i < count ? settings[i] : ShelfSettings {};
        shelves.lowShelf[i] = s.lowShelf ? 1.0 : 0.0;
        shelves.frequency[i] = clampFrequency (s.frequency, sampleRate);
        shelves.gainDb[i] = std::isfinite (s.gainDb) ? double (s.gainDb) : 0.0;
        shelves.q[i] = clampQ (s.q);
    }

    switch (activeKernelPath())
    {
        case KernelPath::avx512: designShelfLanesAvx512 (shelves, count, sampleRate); break;
        case KernelPath::avx2: designShelfLanesAvx2 (shelves, count, sampleRate); break;
        case KernelPath::sse2: designShelfLanesSse2 (shelves, count, sampleRate); break;
    }

    // The match error walks the grid where each shelf's turning points fall, one shelf at a time.
    for (int i = 0; i < count; ++i)
    {
        const auto laneSection = [&] (const double (&parts)[5][ShelfLanes::capacity]) {
            return SectionLanes<double> { parts[0][i], parts[1][i], parts[2][i], parts[3][i], parts[4][i] };
        };
        const auto matched = laneSection (shelves.matched);
        const auto nearNyquist = shelves.nearNyquist[i];
        const auto error = nearNyquist < 1.0 ? sectionMatchError ({ matched.b0, matched.b1, matched.b2, matched.a1, matched.a2 },
                                                                  { shelves.num2[i], shelves.num1[i], shelves.num0[i],
                                                                    shelves.den1[i], shelves.den0[i] },
                                                                  shelves.frequency[i], sampleRate)
                                             : 0.0;
        const auto blend = shelfBlendLanes<ScalarLane> (error, nearNyquist);
        const auto s = blendSectionLanes<ScalarLane> (matched, laneSection (shelves.cookbook), blend);
        sections[i] = { s.b0, s.b1, s.b2, s.a1, s.a2 };
    }
}

} // namespace quirn

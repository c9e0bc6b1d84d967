#include "ShelfBatch.h"

#include "ChainKernels.h"
#include "FilterSettings.h"
#include "ShelfLanes.h"
#include "ShelfMatchError.h"
#include "ShelfMatchGrid.h"

#include <cmath>

namespace quirn
{
namespace
{
// Without a grid, the error of each shelf where the frequency alone does not leave it to the
// cookbook shelf, walked one shelf at a time; on grid the lanes compare the shelves themselves.
void prepareComparisons (ShelfLanes& shelves, int count, double sampleRate, const ShelfMatchGrid* grid) noexcept
{
    static_assert (ShelfLanes::candidates == gridCandidateCount);
    for (auto& error : shelves.matchError)
        error = 0.0;
    if (grid != nullptr)
        return;

    for (int i = 0; i < count; ++i)
        if (shelves.nearNyquist[i] < 1.0)
            shelves.matchError[i] = sectionMatchError (
                { shelves.matched[0][i], shelves.matched[1][i], shelves.matched[2][i], shelves.matched[3][i], shelves.matched[4][i] },
                { shelves.num2[i], shelves.num1[i], shelves.num0[i], shelves.den1[i], shelves.den0[i] },
                shelves.frequency[i], sampleRate);
}

// One shelf's settings into lane i, as designBand and designFilter take them.
void setLane (ShelfLanes& shelves, int i, const ShelfSettings& s, double sampleRate) noexcept
{
    shelves.lowShelf[i] = s.lowShelf ? 1.0 : 0.0;
    shelves.frequency[i] = clampFrequency (s.frequency, sampleRate);
    shelves.gainDb[i] = std::isfinite (s.gainDb) ? double (s.gainDb) : 0.0;
    shelves.q[i] = clampQ (s.q);
}

// The lanes past count design a plain shelf that nobody reads, all the same one.
void fillUnusedLanes (ShelfLanes& shelves, int count, double sampleRate) noexcept
{
    if (count == ShelfLanes::capacity)
        return;
    setLane (shelves, count, {}, sampleRate);
    for (int i = count + 1; i < ShelfLanes::capacity; ++i)
    {
        shelves.lowShelf[i] = shelves.lowShelf[count];
        shelves.frequency[i] = shelves.frequency[count];
        shelves.gainDb[i] = shelves.gainDb[count];
        shelves.q[i] = shelves.q[count];
    }
}
} // namespace

void designTwelveDbShelves (const ShelfSettings* settings, int count, double sampleRate, BiquadSection* sections) noexcept
{
    if (count <= 0 || count > ShelfLanes::capacity)
        return;

    ShelfLanes shelves;
    for (int i = 0; i < count; ++i)
        setLane (shelves, i, settings[i], sampleRate);
    fillUnusedLanes (shelves, count, sampleRate);

    const auto* grid = ShelfMatchGrid::find (sampleRate);
    const auto path = activeKernelPath();
    switch (path)
    {
        case KernelPath::avx512: designShelfLanesAvx512 (shelves, count, sampleRate); break;
        case KernelPath::avx2: designShelfLanesAvx2 (shelves, count, sampleRate); break;
        case KernelPath::sse2: designShelfLanesSse2 (shelves, count, sampleRate); break;
    }
    prepareComparisons (shelves, count, sampleRate, grid);
    switch (path)
    {
        case KernelPath::avx512: finishShelfLanesAvx512 (shelves, count, grid); break;
        case KernelPath::avx2: finishShelfLanesAvx2 (shelves, count, grid); break;
        case KernelPath::sse2: finishShelfLanesSse2 (shelves, count, grid); break;
    }

    for (int i = 0; i < count; ++i)
        sections[i] = { shelves.designed[0][i], shelves.designed[1][i], shelves.designed[2][i], shelves.designed[3][i],
                        shelves.designed[4][i] };
}

} // namespace quirn

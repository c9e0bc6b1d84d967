/*
 * Builds and caches comparison grids per sample rate in a fixed pool of eight slots. A slot is
 * claimed by compare-exchange from free to building, filled, then published with a release store
 * to ready. Lookups read state with acquire before trusting the slot's fields.
 */
#include "ShelfMatchGrid.h"

#include <cmath>

namespace quirn
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr int poolSize = 8;
enum SlotState : int { slotFree = 0, slotBuilding = 1, slotReady = 2 };

ShelfMatchGrid pool[poolSize];

int gridSize (double sampleRate) noexcept
{
    int size = 0;
    // Counting stops one past maxPoints, so a huge rate is rejected without walking its whole
    // sweep.
    for (auto f = 5.0; f <= 0.45 * sampleRate && size <= ShelfMatchGrid::maxPoints; f *= 1.05)
        ++size;
    return size;
}
} // namespace

const ShelfMatchGrid* ShelfMatchGrid::find (double sampleRate) noexcept
{
    for (auto& slot : pool)
        if (slot.state.load (std::memory_order_acquire) == slotReady && slot.sampleRate == sampleRate)
            return &slot;

    // Checking negated also rejects NaN.
    if (! (sampleRate > 0.0) || gridSize (sampleRate) > maxPoints)
        return nullptr;

    for (auto& slot : pool)
    {
        auto expected = int (slotFree);
        // A slot that is building or ready for another rate is skipped; when all eight are taken,
        // nullptr is returned.
        if (slot.state.compare_exchange_strong (expected, slotBuilding, std::memory_order_acquire))
        {
            slot.build (sampleRate);
            slot.state.store (slotReady, std::memory_order_release);
            return &slot;
        }

        // Another thread may have just finished this rate in the slot it claimed.
        if (expected == slotReady && slot.sampleRate == sampleRate)
            return &slot;
    }

    return nullptr;
}

void ShelfMatchGrid::build (double rate) noexcept
{
    sampleRate = rate;
    size = 0;
    firstAudible = -1;

    // At 48 kHz this gives about 172 points, up to 21600 Hz.
    for (auto f = 5.0; f <= 0.45 * rate; f *= 1.05, ++size)
    {
        const auto w = 2.0 * pi * f / rate;
        const auto halfSine = std::sin (w / 2.0);
        frequency[size] = f;
        phi[size] = halfSine * halfSine;
        point[size] = unitCirclePoint (w);

        if (firstAudible < 0 && f >= 20.0)
            firstAudible = size;
    }

    // When no point reaches 20 Hz, the digital search range becomes empty.
    if (firstAudible < 0)
        firstAudible = size;

    // At most maxPoints points span about 18 octaves of frequency and 36 of phi.
    frequencyBuckets.build (frequency, size);
    phiBuckets.build (phi, size);
}

} // namespace quirn

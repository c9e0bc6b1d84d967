#pragma once

#include "AxisBuckets.h"
#include "CascadeMagnitude.h"

#include <atomic>

namespace quirn
{

/** The shelf comparison grid of one sample rate: 5 Hz, then steps of 5 %, up to 0.45 fs, with
    the unit-circle point and sin^2(w/2) of every frequency. Built once per sample rate into a
    fixed pool and shared lock-free between threads, so that a shelf design evaluates no
    trigonometry. */
class ShelfMatchGrid
{
public:
    static constexpr int maxPoints = 260;   ///< enough for sample rates up to about 3 MHz

    /** The grid of a sample rate, built on first use; nullptr when the pool is full or the
        rate does not fit, in which case the caller walks the grid itself. */
    static const ShelfMatchGrid* find (double sampleRate) noexcept;

    double sampleRate = 0.0;             ///< the rate this grid is for
    int size = 0;                        ///< number of grid points
    int firstAudible = 0;                ///< index of the first point at or above 20 Hz (size if none)
    double frequency[maxPoints] {};      ///< Hz, in grid order (ascending)
    double phi[maxPoints] {};            ///< sin^2 (pi frequency / sampleRate), ascending
    UnitCirclePoint point[maxPoints] {}; ///< delays at 2 pi frequency / sampleRate
    AxisBuckets frequencyBuckets;        ///< locates a frequency on the grid
    AxisBuckets phiBuckets;              ///< locates a sin^2(w/2) on the grid

private:
    std::atomic<int> state { 0 };   // free, being built, ready

    void build (double rate) noexcept;
};

} // namespace quirn

/*
 * Turns the per-frame peak statistics of a level source into meter state. Each update measures the
 * time since the previous frame and adds it to a running clock. It then drains both channels and
 * moves each bar, its hold marker, its clip lamp and the shared peak readout. reset rearms the
 * holds against that same clock, so they wait a full hold time from the reset.
 */
#include "framework/interface/MeterBallistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kalvo::vesk
{
void MeterBallistics::update (LevelMeterSource& source, double nowSeconds)
{
    const auto dt = frameClock.advance (nowSeconds);
    clock += dt;

    const auto left = source.take (0);
    // A mono source feeds its one channel to both bars.
    auto right = left;
    if (source.getNumChannels() >= 2)
        right = source.take (1);

    advanceChannel (channels[0], left.peak, left.numSamples > 0, dt);
    advanceChannel (channels[1], right.peak, right.numSamples > 0, dt);
}

void MeterBallistics::advanceChannel (MeterChannel& channel, float peak, bool active, float dt)
{
    // An infinite peak counts as the largest float (+770 dB), so that the bar can still fall from it.
    const auto d = peak > 0.0f ? std::max (20.0f * std::log10 (std::min (peak, std::numeric_limits<float>::max())), floorDb)
                               : floorDb;
    // The bar falls at most 15 dB/s but jumps straight up to a new peak; e.g. -10 dB after 0.1 s
    // without signal falls to -11.5 dB.
    channel.level = std::max (floorDb, std::max (channel.level - fallDbPerSecond * dt, active ? d : floorDb));

    // A peak at or above the marker, or an expired hold, moves the marker; on a silent channel it
    // drops to the bar.
    if (d >= channel.peakHold || clock - channel.peakHoldTime > holdSeconds)
    {
        channel.peakHold = active ? std::max (channel.level, d) : channel.level;
        channel.peakHoldTime = clock;
    }

    if (active)
    {
        if (d >= clipThresholdDb)
            channel.clipped = true;
        peakReadout = std::max (peakReadout, d);
    }
}

void MeterBallistics::reset()
{
    for (auto& channel : channels)
    {
        channel.peakHold = channel.level;
        channel.clipped = false;
        channel.peakHoldTime = clock;
    }
    peakReadout = floorDb;
}
}

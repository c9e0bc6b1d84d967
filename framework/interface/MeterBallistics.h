#pragma once

#include "framework/interface/Animation.h"
#include "framework/processor/LevelMeterSource.h"

#include <array>

namespace kalvo::vesk
{
/** One bar of a peak meter: level, peak-hold marker and clip latch, in dB. */
struct MeterChannel
{
    float level = -120.0f;
    float peakHold = -120.0f;
    /** Meter clock seconds when the hold was last set. */
    double peakHoldTime = 0.0;
    bool clipped = false;
};

/** Peak meter ballistics over a two-channel level source: instant rise, 15 dB/s fall, a marker held
    for 1.5 s, clip lamps latched at 0 dBFS and the highest peak since the last reset. */
class MeterBallistics
{
public:
    /** The fall of a bar without new peaks, dB per second. */
    static constexpr float fallDbPerSecond = 15.0f;
    /** How long a peak-hold marker waits before it drops to the bar, seconds. */
    static constexpr double holdSeconds = 1.5;
    /** Peaks at or above this count as clipping, dB. */
    static constexpr float clipThresholdDb = -0.001f;
    /** The floor of every level, dB. */
    static constexpr float floorDb = -120.0f;

    /** Takes the source's statistics and advances the meters to the frame at nowSeconds. */
    void update (LevelMeterSource& source, double nowSeconds);
    /** Drops the holds to the bars and clears the lamps and the readout. */
    void reset();

    /** Left (0) and right (1) meter state. */
    const std::array<MeterChannel, 2>& getChannels() const noexcept { return channels; }
    /** The highest peak since the last reset, dB; -120 at start. */
    float getPeakReadout() const noexcept { return peakReadout; }

private:
    void advanceChannel (MeterChannel& channel, float peak, bool active, float dt);

    std::array<MeterChannel, 2> channels;
    float peakReadout = floorDb;
    double clock = 0.0;
    FrameClock frameClock;
};
}

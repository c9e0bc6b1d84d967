#pragma once

#include <algorithm>
#include <limits>

namespace quirn
{

/** The band types, by the index of the "type" choice. */
namespace FilterType
{
enum : int
{
    bell = 0,
    lowShelf = 1,
    highShelf = 2,
    lowCut = 3,
    highCut = 4,
    notch = 5,
    bandPass = 6,
    tiltShelf = 7
};
}

/** The slope in dB/oct of a "slope" choice index, clamped to 0..8. */
inline int slopeDbPerOctave (int index) noexcept
{
    static constexpr int slopes[] { 6, 12, 18, 24, 30, 36, 48, 72, 96 };
    return slopes[std::clamp (index, 0, 8)];
}

/** The slope in dB/oct of a "bslope" choice index, clamped to 0..4. */
inline int bellSlopeDbPerOctave (int index) noexcept
{
    static constexpr int slopes[] { 12, 24, 36, 48, 72 };
    return slopes[std::clamp (index, 0, 4)];
}

/** The design frequency: 5 Hz up to 0.499 fs (a NaN designs as 5 Hz). The Nyquist cap comes
    last, so that below 10 Hz sample rate the floor cannot put the design above Nyquist. */
inline double clampFrequency (double frequency, double sampleRate) noexcept
{
    return std::min (! (frequency >= 5.0) ? 5.0 : frequency, 0.499 * sampleRate);
}

/** The design Q: 0.025 up to 100 (a NaN designs as 0.025). */
inline double clampQ (double q) noexcept
{
    return ! (q >= 0.025) ? 0.025 : std::min (q, 100.0);
}

/** True for a sample rate the designs can use: finite and above zero. */
inline bool isUsableSampleRate (double sampleRate) noexcept
{
    return sampleRate > 0.0 && sampleRate < std::numeric_limits<double>::infinity();
}

} // namespace quirn

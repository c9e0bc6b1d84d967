/*
 * Turns a detector's attack and release parameters into one-pole coefficients, with values below
 * 0.5 ms (Auto) replaced by times scaled to the band frequency.
 */
#include "equalizer/engine/DetectorBallistics.h"

#include <algorithm>
#include <cmath>

namespace quirn
{
namespace
{
// Below this an "att" or "rel" value is the Auto position.
constexpr float autoBelowMs = 0.5f;

float onePoleCoefficient (float timeMs, float sampleRate)
{
    // exp(-1 / time in samples): for example, 10 ms at 48 kHz is 480 samples, giving about 0.9979.
    return std::exp (-1.0f / (timeMs * 0.001f * sampleRate));
}
} // namespace

float detectorAttackMs (float attackParameter, float frequency)
{
    // Auto attack is 2000 / frequency ms with a 5 ms floor: 1 kHz gives 5 ms and 100 Hz gives 20
    // ms.
    return attackParameter >= autoBelowMs ? attackParameter : std::max (2000.0f / frequency, 5.0f);
}

float detectorReleaseMs (float releaseParameter, float frequency)
{
    return releaseParameter >= autoBelowMs ? releaseParameter : std::max (8000.0f / frequency, 120.0f);
}

DetectorBallistics makeDetectorBallistics (float attackParameter, float releaseParameter,
                                           float frequency, float sampleRate)
{
    return { onePoleCoefficient (detectorAttackMs (attackParameter, frequency), sampleRate),
             onePoleCoefficient (detectorReleaseMs (releaseParameter, frequency), sampleRate) };
}

} // namespace quirn

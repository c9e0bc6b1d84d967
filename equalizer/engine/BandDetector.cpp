/*
 * Runs the level detection of dynamic bands. designBandDetector tunes an SVF to the region the
 * band acts on. runBandDetector feeds it the channel or mix that matches the band's placement and
 * lets a peak follower track the absolute output. The envelope is worked on in a local copy and
 * written back only after settleEnvelope.
 */
#include "equalizer/engine/BandDetector.h"

#include "equalizer/engine/FilterSettings.h"
#include "equalizer/engine/PeakFollower.h"
#include "equalizer/engine/StereoPlacement.h"

#include <algorithm>
#include <cmath>

namespace quirn
{
namespace
{
constexpr float shelfDetectorQ = 0.7071f;

// Follows |detector(input(j))| through the detector's states of one channel over the piece.
template <typename Input>
float followChannel (Svf& detector, int channel, float envelope, float attack, float release,
                     int numSamples, Input input)
{
    // channel selects which SVF state the samples pass through, so left and right keep separate
    // filter histories.
    for (int j = 0; j < numSamples; ++j)
        envelope = followPeak (envelope, std::abs (stepSvf (detector, channel, input (j))), attack, release);
    return envelope;
}
} // namespace

void designBandDetector (Svf& detector, int type, float frequency, float q)
{
    // Example: on a 48 kHz detector the frequency is capped at 21600 Hz.
    const float limited = std::min (0.45f * static_cast<float> (detector.sampleRate), frequency);
    if (type == FilterType::lowShelf)
        designSvf (detector, svfLowPass, limited, shelfDetectorQ);
    else if (type == FilterType::highShelf)
        designSvf (detector, svfHighPass, limited, shelfDetectorQ);
    else
        designSvf (detector, svfBandPass, limited, std::clamp (q, 0.5f, 8.0f));
}

void runBandDetector (Svf& detector, float& envelope, float attackCoefficient, float releaseCoefficient,
                      int placement, const float* left, const float* right, int numSamples, bool stereoInput)
{
    float e = envelope;
    const auto follow = [&] (int channel, auto input)
    {
        e = followChannel (detector, channel, e, attackCoefficient, releaseCoefficient, numSamples, input);
    };
    const auto leftInput = [left] (int j) { return left[j]; };

    // A mono input, or a missing right pointer, runs the left samples through state 0 whatever the
    // placement.
    if (! stereoInput || right == nullptr)
        follow (0, leftInput);
    else if (placement == placementStereo)
    {
        for (int j = 0; j < numSamples; ++j)
        {
            // Both channels step through their own states, and the larger absolute output drives
            // the single envelope.
            const float level = std::max (std::abs (stepSvf (detector, 0, left[j])),
                                          std::abs (stepSvf (detector, 1, right[j])));
            e = followPeak (e, level, attackCoefficient, releaseCoefficient);
        }
    }
    else if (placement == placementLeft)
        follow (0, leftInput);
    else if (placement == placementRight)
        follow (1, [right] (int j) { return right[j]; });
    else if (placement == placementMid)
        follow (0, [left, right] (int j) { return (left[j] + right[j]) * 0.5f; });
    else
        follow (0, [left, right] (int j) { return (left[j] - right[j]) * 0.5f; });

    envelope = settleEnvelope (e);
}

} // namespace quirn

/*
 * Keeps a band's detector in step with its settings and turns its envelope into a gain offset.
 * updateBandDynamics tunes first through tuneBandDynamics, which calls tuneRunningDynamics. It
 * then reads the envelope left by the previous cell's detectBandLevel, so the audio detected in
 * one cell shapes the next update.
 */
#include "equalizer/engine/BandDynamics.h"

#include "equalizer/engine/BandDetector.h"
#include "equalizer/engine/DetectorBallistics.h"
#include "equalizer/engine/DynamicGainComputer.h"

#include <cmath>

namespace quirn
{
namespace
{
bool detectorOutdated (const BandState& b, const DynamicSettings& s)
{
    // Exact float comparison against the values stored at the last design, so any change in
    // smoothed frequency, Q, attack or release leads to a redesign.
    return b.detectorFrequency != b.smoothedFrequency || b.detectorQ != b.smoothedQ
        || b.detectorAttack != s.attack || b.detectorRelease != s.release;
}

void designDetector (BandState& b, const DynamicSettings& s, float fs)
{
    designBandDetector (b.detector, s.type, b.smoothedFrequency, b.smoothedQ);
    const auto ballistics = makeDetectorBallistics (s.attack, s.release, b.smoothedFrequency, fs);
    b.attackCoefficient = ballistics.attackCoefficient;
    b.releaseCoefficient = ballistics.releaseCoefficient;
    b.detectorFrequency = b.smoothedFrequency;
    b.detectorQ = b.smoothedQ;
    b.detectorAttack = s.attack;
    b.detectorRelease = s.release;
}
} // namespace

void tuneRunningDynamics (BandState& b, const DynamicSettings& s, bool structural, float fs)
{
    const bool wasActive = b.dynamicActive;
    b.dynamicActive = true;
    // Starting up, or a structural change on a state that was not just copied, clears the filter
    // memory and the envelope. A state copied for a placement fade keeps its level.
    if (! wasActive || (structural && ! b.justCopied))
    {
        resetSvf (b.detector);
        b.envelope = 0.0f;
    }
    // A structural change redesigns even a copied state, which keeps its envelope.
    if (! wasActive || structural || detectorOutdated (b, s))
        designDetector (b, s, fs);
}

void updateBandDynamics (BandState& b, const DynamicSettings& s, bool structural, float fs)
{
    tuneBandDynamics (b, s, structural, fs);
    // A band whose dynamics do not run gets an offset of 0.
    setDynamicOffset (b, s, b.dynamicActive ? dynamicGainOffset (b.envelope, s.thresholdDb, s.ratioIndex, s.mode,
                                                                 scaledDynamicRange (s))
                                            : 0.0f);
}

void detectBandLevel (BandState& b, int placement, const float* left, const float* right,
                      int numSamples, bool stereoInput)
{
    if (! b.dynamicActive)
        return;
    runBandDetector (b.detector, b.envelope, b.attackCoefficient, b.releaseCoefficient, placement,
                     left, right, numSamples, stereoInput);
}

} // namespace quirn

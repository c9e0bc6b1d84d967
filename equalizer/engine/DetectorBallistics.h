#pragma once

namespace quirn
{

// Attack and release of a band detector as one-pole coefficients per sample.
struct DetectorBallistics
{
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
};

// Attack time in ms: "att" itself from 0.5 ms up, otherwise Auto (2000 / frequency, at least 5 ms).
float detectorAttackMs (float attackParameter, float frequency);

// Release time in ms: "rel" itself from 0.5 ms up, otherwise Auto (8000 / frequency, at least 120 ms).
float detectorReleaseMs (float releaseParameter, float frequency);

// Coefficients for the band's "att" and "rel" values at its frequency and the sample rate fs.
DetectorBallistics makeDetectorBallistics (float attackParameter, float releaseParameter,
                                           float frequency, float sampleRate);

} // namespace quirn

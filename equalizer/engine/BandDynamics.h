#pragma once

#include "equalizer/engine/BandState.h"

namespace quirn
{

// A band's dynamic settings for one update, read from its parameters.
struct DynamicSettings
{
    int type = 0;               // "type" index
    float rangeDb = 0.0f;       // "dyn"
    float thresholdDb = -30.0f; // "thr"
    int ratioIndex = 1;         // "ratio" index
    int mode = 0;               // "dmode" index
    float attack = 0.0f;        // "att" in ms, below 0.5 Auto
    float release = 0.0f;       // "rel" in ms, below 0.5 Auto
    float gainScale = 100.0f;   // "gainScale" in percent
};

// Runs a band's dynamics for one grid cell on its smoothed values: starts, stops or
// redesigns its detector as the settings require (a structural update restarts it, unless
// the state was just duplicated for a placement fade), turns the envelope left by the
// previous cell into a gain offset and stores it, within the total gain limit, in
// dynamicOffsetDb. sampleRate is the detector's.
void updateBandDynamics (BandState& band, const DynamicSettings& settings, bool structural, float sampleRate);

// Runs the detector of a band whose dynamics are active over numSamples input samples,
// before the band filters them, with the band's stereo placement; otherwise does nothing.
void detectBandLevel (BandState& band, int placement, const float* left, const float* right,
                      int numSamples, bool stereoInput);

} // namespace quirn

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

// Starts, stops or redesigns a band's detector for one grid cell as its settings and smoothed
// values require (a structural update restarts it, unless the state was just duplicated for
// a placement fade); sets dynamicActive. sampleRate is the detector's.
void tuneBandDynamics (BandState& band, const DynamicSettings& settings, bool structural, float sampleRate);

// The range of the settings in dB, as "gainScale" scales it.
float scaledDynamicRange (const DynamicSettings& settings);

// Stores in dynamicOffsetDb a gain offset (0 for a band whose dynamics do not run), held
// within the total gain limit.
void setDynamicOffset (BandState& band, const DynamicSettings& settings, float offsetDb);

// Runs a band's dynamics for one grid cell on its smoothed values: tuneBandDynamics, then
// the gain computer turns the envelope left by the previous cell into the band's offset.
void updateBandDynamics (BandState& band, const DynamicSettings& settings, bool structural, float sampleRate);

// Runs the detector of a band whose dynamics are active over numSamples input samples,
// before the band filters them, with the band's stereo placement; otherwise does nothing.
void detectBandLevel (BandState& band, int placement, const float* left, const float* right,
                      int numSamples, bool stereoInput);

} // namespace quirn

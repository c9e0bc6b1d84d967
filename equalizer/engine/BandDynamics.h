#pragma once

#include "equalizer/engine/BandDetector.h"
#include "equalizer/engine/BandState.h"
#include "equalizer/engine/DynamicGainComputer.h"

#include <cmath>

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

// The range of the settings in dB, as "gainScale" scales it.
inline float scaledDynamicRange (const DynamicSettings& settings) { return settings.rangeDb * settings.gainScale / 100.0f; }

// Starts or redesigns the detector of a band whose dynamics run, as tuneBandDynamics needs.
void tuneRunningDynamics (BandState& band, const DynamicSettings& settings, bool structural, float sampleRate);

// Starts, stops or redesigns a band's detector for one grid cell as its settings and smoothed
// values require (a structural update restarts it, unless the state was just duplicated for
// a placement fade); sets dynamicActive. sampleRate is the detector's.
inline void tuneBandDynamics (BandState& band, const DynamicSettings& settings, bool structural, float sampleRate)
{
    if (typeHasDynamics (settings.type) && std::abs (scaledDynamicRange (settings)) > 0.001f)
        tuneRunningDynamics (band, settings, structural, sampleRate);
    else
        band.dynamicActive = false;
    band.justCopied = false;
}

// Stores in dynamicOffsetDb a gain offset (0 for a band whose dynamics do not run), held
// within +-limit dB of total gain.
inline void setDynamicOffsetWithin (BandState& band, float offsetDb, float limit)
{
    band.dynamicOffsetDb = limitDynamicOffsetTo (band.smoothedGain, band.dynamicActive ? offsetDb : 0.0f, limit);
}

// setDynamicOffsetWithin the total gain limit of the settings' gain scale.
inline void setDynamicOffset (BandState& band, const DynamicSettings& settings, float offsetDb)
{
    setDynamicOffsetWithin (band, offsetDb, totalGainLimit (settings.gainScale));
}

// Runs a band's dynamics for one grid cell on its smoothed values: tuneBandDynamics, then
// the gain computer turns the envelope left by the previous cell into the band's offset.
void updateBandDynamics (BandState& band, const DynamicSettings& settings, bool structural, float sampleRate);

// Runs the detector of a band whose dynamics are active over numSamples input samples,
// before the band filters them, with the band's stereo placement; otherwise does nothing.
void detectBandLevel (BandState& band, int placement, const float* left, const float* right,
                      int numSamples, bool stereoInput);

} // namespace quirn

#pragma once

#include "equalizer/engine/FilterSettings.h"
#include "equalizer/engine/Svf.h"

namespace quirn
{

// Whether a band type ("type" index) can be dynamic: Bell, Low Shelf and High Shelf.
inline bool typeHasDynamics (int type)
{
    return type == FilterType::bell || type == FilterType::lowShelf || type == FilterType::highShelf;
}

// Tunes a band's detector to the region the band acts on: a low-pass for a Low Shelf,
// a high-pass for a High Shelf (both Q 0.7071), a band-pass with Q clamped to 0.5..8 for
// a Bell; the frequency is held below 0.45 of the detector's sample rate.
void designBandDetector (Svf& detector, int type, float frequency, float q);

// Runs the detector over numSamples input samples of a band with the given stereo
// placement and lets the envelope follow the absolute output. right is ignored unless
// stereoInput; a mono input is detected as it is, whatever the placement.
void runBandDetector (Svf& detector, float& envelope, float attackCoefficient, float releaseCoefficient,
                      int placement, const float* left, const float* right, int numSamples, bool stereoInput);

} // namespace quirn

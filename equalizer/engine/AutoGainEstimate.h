#pragma once

#include "equalizer/engine/BiquadSection.h"
#include "equalizer/engine/CoefficientSet.h"

namespace quirn
{

// One band as the auto gain sees it: its design and its stereo placement ("stereo" index).
struct WeightedBand
{
    CoefficientSet design;
    int placement = 0;
};

// The two sections of the loudness standard's K-weighting at sample rate fs: a shelf of
// about +4 dB above 1.68 kHz and a high-pass at about 38 Hz (numerator left unnormalised).
struct KWeighting
{
    BiquadSection shelf;
    BiquadSection highPass;
};

// K-weighting sections for sample rate fs.
KWeighting makeKWeighting (double sampleRate);

// The K-weighted average power gain in dB of the given bands in series, over 61 points a
// sixth of an octave apart from 20 Hz to 20480 Hz. Placements weigh left, right, mid and
// side; on a mono input Side bands are left out and the mid carries everything. 0 dB
// without bands or at a sample rate that is not finite and above zero.
float weightedAverageGainDb (const WeightedBand* bands, int count, double sampleRate, bool monoInput);

} // namespace quirn

#pragma once

#include "BellLanes.h"
#include "BiquadSection.h"
#include "FilterSettings.h"

#include <cmath>

namespace quirn
{

/** The settings of one 12 dB/oct bell, as designBand takes them. */
struct BellSettings
{
    float frequency = 1000.0f;
    float gainDb = 0.0f;
    float q = 1.0f;
};

/** Sets lane of bells to the settings as designBand and designFilter take them. Inline, as
    it runs for every bell of every grid cell that glides. */
inline void setBellLane (BellLanes& bells, int lane, const BellSettings& settings, double sampleRate) noexcept
{
    bells.frequency[lane] = clampFrequency (settings.frequency, sampleRate);
    bells.gainDb[lane] = std::isfinite (settings.gainDb) ? double (settings.gainDb) : 0.0;
    bells.q[lane] = clampQ (settings.q);
}

/** Designs the bells of the first count lanes, set by setBellLane, side by side in vector
    lanes of the chain kernels' instruction set: sections[i] is the one section designBand
    gives a Bell with bell slope 0 and the settings of lane i at sampleRate, to the bit,
    whichever other bells share the batch. The lanes past count are set to a plain bell.
    sampleRate must be finite and above zero; a count outside 0..16 designs nothing. */
void designBellLanes (BellLanes& bells, int count, double sampleRate, BiquadSection* sections) noexcept;

/** designBellLanes of the first count settings. */
void designTwelveDbBells (const BellSettings* settings, int count, double sampleRate, BiquadSection* sections) noexcept;

} // namespace quirn

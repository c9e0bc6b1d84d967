#pragma once

#include "BiquadSection.h"

namespace quirn
{

/** The settings of one 12 dB/oct bell, as designBand takes them. */
struct BellSettings
{
    float frequency = 1000.0f;
    float gainDb = 0.0f;
    float q = 1.0f;
};

/** Designs up to sixteen 12 dB/oct bells at once, side by side in vector lanes of the chain
    kernels' instruction set: sections[i] is the one section designBand gives a Bell with bell
    slope 0 and settings[i] at sampleRate, to the bit, whichever other bells share the batch.
    sampleRate must be finite and above zero; a count outside 0..16 designs nothing. */
void designTwelveDbBells (const BellSettings* settings, int count, double sampleRate, BiquadSection* sections) noexcept;

} // namespace quirn

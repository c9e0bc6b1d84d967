#pragma once

#include "BiquadSection.h"

namespace quirn
{

/** The settings of one 12 dB/oct shelf, as designBand takes them. */
struct ShelfSettings
{
    bool lowShelf = true;   ///< a Low Shelf, else a High Shelf
    float frequency = 1000.0f;
    float gainDb = 0.0f;
    float q = 0.7071f;
};

/** Designs up to sixteen 12 dB/oct shelves at once, the parts that need no comparison grid
    side by side in vector lanes of the chain kernels' instruction set: sections[i] is the one
    section designBand gives a Low or High Shelf of slope 12 dB/oct and settings[i] at
    sampleRate, to the bit, whichever other shelves share the batch. sampleRate must be finite
    and above zero; a count outside 0..16 designs nothing. */
void designTwelveDbShelves (const ShelfSettings* settings, int count, double sampleRate, BiquadSection* sections) noexcept;

} // namespace quirn

#pragma once

#include "AnalogPrototypes.h"
#include "CoefficientSet.h"

namespace quirn
{

/** How far a 12 dB/oct shelf design leaves the range of the analog cookbook shelf between
    5 Hz (20 Hz for the design) and 0.45 fs, as a fraction (>= 0). Frequency and Q are taken
    as given (already clamped). */
double shelfMatchError (const CoefficientSet& design, bool isLowShelf, double frequency, double gainDb, double q,
                        double sampleRate) noexcept;

/** The same comparison against a given analog prototype normalised to the frequency. */
double prototypeMatchError (const CoefficientSet& design, const AnalogBiquad& prototype, double frequency,
                            double sampleRate) noexcept;

/** The same comparison for a design of one section. */
double sectionMatchError (const BiquadSection& design, const AnalogBiquad& prototype, double frequency,
                          double sampleRate) noexcept;

} // namespace quirn

#pragma once

#include "AnalogPrototypes.h"
#include "BiquadSection.h"

namespace quirn
{

/** Sets a1 and a2 to the impulse-invariant denominator of s^2 + 2 zeta w s + w^2
    (w in radians per sample). */
void dampedPoles (BiquadSection& section, double w, double zeta) noexcept;

/** First-order section with the prototype's pole by impulse invariance and its magnitude
    matched at DC and Nyquist; frequency in Hz is the prototype's normalising frequency. */
BiquadSection matchedFirstOrder (const AnalogFirstOrder& prototype, double frequency, double sampleRate) noexcept;

/** Second-order section with the prototype's poles by impulse invariance and its magnitude
    matched at DC, Nyquist and the matching frequency (Hz). */
BiquadSection matchedSecondOrder (const AnalogBiquad& prototype, double frequency, double sampleRate,
                                  double matchingFrequency) noexcept;

/** Second-order peak section: poles by impulse invariance, magnitude matched at DC and in value
    and slope at the band frequency (or at 0.98 pi when that lies beyond it). */
BiquadSection matchedPeak (const AnalogBiquad& prototype, double frequency, double sampleRate) noexcept;

} // namespace quirn

#pragma once

#include "CoefficientSet.h"

namespace quirn
{

/** Appends a Butterworth shelf of order 1..16 (clamped) through the bilinear transform
    prewarped at the frequency; Q shapes only the first, most resonant section.
    Frequency and Q are taken as given (already clamped). */
void addButterworthShelf (CoefficientSet& set, bool isLowShelf, double frequency, double gainDb, double q,
                          int order, double sampleRate) noexcept;

/** Resets the set to one cookbook shelf section (a low shelf for FilterType::lowShelf, else a
    high shelf); frequency and Q are clamped here. */
void addRbjShelf (CoefficientSet& set, double sampleRate, double frequency, double gainDb, int type,
                  double q) noexcept;

} // namespace quirn

#pragma once

#include "AnalogPrototypes.h"
#include "AxisBuckets.h"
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

/** Number of grid points extremeCandidates gives: some perhaps more than once. */
constexpr int gridCandidateCount = 12;

/** Writes to points[k] for k < gridCandidateCount the grid indices where alone a
    function monotonic between its turning points can take its extremes on axis[begin, end):
    its ends and, around each turning point on the axis, the two points that bracket it, one
    more on each side for the rounding of its position and one more above because the buckets
    locate it only to within one point. A turning point off the axis (by more than a rounding
    margin) adds none but repeats. Returns the number written: all of them, or none for an
    empty axis. */
int extremeCandidates (const double* axis, const AxisBuckets& buckets, int begin, int end, double turn0, double turn1,
                       int* points) noexcept;

} // namespace quirn

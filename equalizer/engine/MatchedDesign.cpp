/*
 * Designs biquad sections matched to analog prototypes: first-order ones directly, and
 * second-order, peak and pole designs through the lane templates run on one scalar lane.
 */
#include "MatchedDesign.h"

#include "MatchedLanes.h"
#include "ShelfFormulaLanes.h"

#include <algorithm>
#include <cmath>

namespace quirn
{
namespace
{
constexpr double pi = 3.14159265358979323846;

BiquadSection sectionOf (const SectionLanes<double>& s) noexcept { return { s.b0, s.b1, s.b2, s.a1, s.a2 }; }

PrototypeLanes<double> lanesOf (const AnalogBiquad& p) noexcept { return { p.num2, p.num1, p.num0, p.den1, p.den0 }; }
} // namespace

void dampedPoles (BiquadSection& section, double w, double zeta) noexcept
{
    // Only a1 and a2 are set.
    const auto poles = dampedPoleLanes<ScalarLane> (w, zeta);
    section.a1 = poles.first;
    section.a2 = poles.second;
}

BiquadSection matchedFirstOrder (const AnalogFirstOrder& prototype, double frequency, double sampleRate) noexcept
{
    // The pole maps to d = e^(-2 pi f p / fs); f 1000, p 1, fs 48000 give d about 0.877.
    const auto d = std::exp (-2.0 * pi * frequency * prototype.pole / sampleRate);
    // The section's gain at z = 1 is (b0 + b1) / (1 - d), so b0 + b1 must be the analog DC gain
    // times 1 - d.
    const auto dcTarget = std::abs (prototype.num0 / prototype.pole) * (1.0 - d);

    // |H (j y)| in real arithmetic at y, the normalised Nyquist frequency.
    const auto y = sampleRate / (2.0 * frequency);
    const auto yy = y * y;
    const auto nyquistTarget = std::sqrt ((prototype.num0 * prototype.num0 + prototype.num1 * prototype.num1 * yy)
                                          / (prototype.pole * prototype.pole + yy))
                             * (1.0 + d);

    // At z = -1 the gain is (b0 - b1) / (1 + d), so the difference carries the Nyquist target.
    return { (dcTarget + nyquistTarget) / 2.0, (dcTarget - nyquistTarget) / 2.0, 0.0, -d, 0.0 };
}

BiquadSection matchedSecondOrder (const AnalogBiquad& prototype, double frequency, double sampleRate,
                                  double matchingFrequency) noexcept
{
    return sectionOf (matchedSecondOrderLanes<ScalarLane> (lanesOf (prototype), frequency, sampleRate, matchingFrequency));
}

BiquadSection matchedPeak (const AnalogBiquad& prototype, double frequency, double sampleRate) noexcept
{
    return sectionOf (matchedPeakLanes<ScalarLane> (lanesOf (prototype), frequency, sampleRate));
}

} // namespace quirn

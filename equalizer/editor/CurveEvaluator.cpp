/*
 * Computes one band's displayed dB response from two coefficient designs. The constructor measures
 * the designs at 0.42 fs, stores the dB offset between them, and scans upward to find their
 * largest difference in course. magnitudeDb uses the native design below 0.42 fs. Above that
 * point, it cross-fades to the offset high-rate design by 0.49 fs, scaled by that weight.
 */
#include "equalizer/editor/CurveEvaluator.h"

#include "equalizer/engine/CascadeMagnitude.h"

#include <algorithm>
#include <cmath>

namespace quirn
{
namespace
{
double responseDb (const CoefficientSet& set, double frequency, double rate)
{
    // The frequency is capped just below Nyquist and turned into radians per sample, and the
    // magnitude is floored at 1e-9, which is -180 dB.
    const auto w = 2.0 * 3.14159265358979323846 * std::min (frequency, 0.4999 * rate) / rate;
    return 20.0 * std::log10 (std::max (cascadeMagnitude (set, w), 1.0e-9));
}

// This function goes from 0 to 1 with zero slope at both ends, so the fade starts and stops
// without a kink.
double smoothStep (double t) { return (3.0 - 2.0 * t) * t * t; }
}

CurveEvaluator::CurveEvaluator (const CoefficientSet& native, const CoefficientSet& high, double rate,
                                double highRate, bool blend)
    : nativeDesign (native),
      highRateDesign (high),
      sampleRate (rate),
      highSampleRate (highRate),
      blendStart (0.42 * rate),
      blendEnd (0.49 * rate),
      enabled (blend)
{
    if (! enabled)
        return;

    const auto nativeStart = nativeDb (blendStart);
    const auto highStart = highRateDb (blendStart);
    // The offset shifts the high-rate curve to meet the native one at blendStart, so the fade
    // starts without a step.
    offsetDb = nativeStart - highStart;

    // Where the designs' courses part by more than a few dB the high-rate shape would mislead.
    double deviation = 0.0;
    // The scan steps by 1 % from blendStart to just below Nyquist, comparing each curve's change
    // since blendStart.
    for (auto f = blendStart; f <= 0.4999 * sampleRate; f *= 1.01)
        deviation = std::max (deviation, std::abs ((nativeDb (f) - nativeStart) - (highRateDb (f) - highStart)));

    // A deviation of 5 dB or less keeps weight 1. At 6.5 dB, t is 0.5 and the weight is 0.5. At 8
    // dB or more, the weight is 0 and only the native curve shows.
    const auto t = std::clamp ((deviation - 5.0) / 3.0, 0.0, 1.0);
    blendWeight = 1.0 - smoothStep (t);
}

double CurveEvaluator::nativeDb (double frequency) const { return responseDb (nativeDesign, frequency, sampleRate); }

double CurveEvaluator::highRateDb (double frequency) const
{
    return responseDb (highRateDesign, frequency, highSampleRate);
}

double CurveEvaluator::magnitudeDb (double frequency) const
{
    if (! enabled || frequency <= blendStart)
        return nativeDb (frequency);

    // At s = 0.5, halfway between 0.42 and 0.49 fs, half of blendWeight goes to the high-rate
    // curve.
    const auto s = std::clamp ((frequency - blendStart) / (blendEnd - blendStart), 0.0, 1.0);
    const auto w = smoothStep (s) * blendWeight;
    return (highRateDb (frequency) + offsetDb) * w + nativeDb (frequency) * (1.0 - w);
}
}

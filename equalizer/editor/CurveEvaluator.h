#pragma once

#include "equalizer/engine/CoefficientSet.h"

namespace quirn
{
/** The drawn response of one band: its design at the real sample rate, blended above 0.42 fs towards the
    same band designed at a high rate, so that curves near and above the real Nyquist frequency keep the
    analog shape. The blend fades out where the two designs disagree in course by more than 5 dB. */
class CurveEvaluator
{
public:
    /** An evaluator on both designs and their rates; without enabled only the native design is drawn. */
    CurveEvaluator (const CoefficientSet& nativeDesign, const CoefficientSet& highRateDesign, double sampleRate,
                    double highSampleRate, bool enabled);

    /** The response in dB at frequency Hz, floored at -180 dB. */
    double magnitudeDb (double frequency) const;

    /** Weight 0..1 of the high-rate design above the blend. */
    double getBlendWeight() const noexcept { return blendWeight; }

private:
    double nativeDb (double frequency) const;
    double highRateDb (double frequency) const;

    CoefficientSet nativeDesign, highRateDesign;
    double sampleRate, highSampleRate;
    double blendStart, blendEnd;
    double offsetDb = 0.0;
    double blendWeight = 1.0;
    bool enabled;
};
}

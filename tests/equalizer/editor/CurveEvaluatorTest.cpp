/*
 * Checks how CurveEvaluator draws a band's magnitude from two designs, one at the native rate and
 * one at a higher rate. With blending off it returns the native curve. With blending on, above
 * 0.42 fs it follows the high-rate curve's shape, shifted to meet the native level.
 * getBlendWeight, which reports how well the two designs agree near Nyquist, decides how much of
 * that shape is used.
 */
#include "equalizer/editor/CurveEvaluator.h"
#include "equalizer/engine/BandDesign.h"
#include "equalizer/engine/CascadeMagnitude.h"
#include "equalizer/engine/FilterSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quirn
{
namespace
{
constexpr double rate = 44100.0, highRate = 192000.0;

// Returns the design's dB at a frequency, capped just below Nyquist and floored at -180 dB so that
// a zero still gives a finite value.
double designDb (const CoefficientSet& set, double frequency, double sampleRate)
{
    const auto w = 2.0 * 3.14159265358979323846 * std::min (frequency, 0.4999 * sampleRate) / sampleRate;
    return 20.0 * std::log10 (std::max (cascadeMagnitude (set, w), 1.0e-9));
}

CoefficientSet highShelf (double sampleRate, float gainDb)
{
    // A 12 kHz shelf with Q 0.7071 and the given gain, designed at the given rate.
    return designBand (FilterType::highShelf, 12000.0f, gainDb, 0.7071f, 1, 0, sampleRate);
}

TEST (CurveEvaluator, WithoutBlendDrawsTheNativeDesign)
{
    const auto native = highShelf (rate, 9.0f);
    const CurveEvaluator evaluator (native, highShelf (highRate, 9.0f), rate, highRate, false);
    for (const auto f : { 100.0, 15000.0, 21000.0, 28000.0 })
        EXPECT_DOUBLE_EQ (evaluator.magnitudeDb (f), designDb (native, f, rate)) << f << " Hz";
}

TEST (CurveEvaluator, AboveTheBlendFollowsTheHighRateCourseFromTheNativeLevel)
{
    const auto native = highShelf (rate, 9.0f);
    const auto high = highShelf (highRate, 9.0f);
    const CurveEvaluator evaluator (native, high, rate, highRate, true);
    ASSERT_DOUBLE_EQ (evaluator.getBlendWeight(), 1.0) << "a gentle shelf agrees in course near Nyquist";

    // 0.42 x 44100 = 18522 Hz, the highest frequency that still draws the native curve unchanged.
    const auto start = 0.42 * rate;
    EXPECT_DOUBLE_EQ (evaluator.magnitudeDb (start), designDb (native, start, rate)) << "native up to 0.42 fs";
    // 0.49 x 44100 is about 21609 Hz, still below the native Nyquist; the other two points lie
    // above it.
    for (const auto f : { 0.49 * rate, 25000.0, 30000.0 })
        EXPECT_NEAR (evaluator.magnitudeDb (f) - evaluator.magnitudeDb (start),
                     designDb (high, f, highRate) - designDb (high, start, highRate), 1.0e-9)
            << "at " << f << " Hz the high-rate course, shifted onto the native level";
}

TEST (CurveEvaluator, DesignsThatDisagreeInCourseDrawOnlyTheNativeOne)
{
    // The native high cut falls towards its zero at Nyquist; a flat design does not.
    const auto native = designBand (FilterType::highCut, 19000.0f, 0.0f, 0.7071f, 8, 0, rate);
    const CurveEvaluator evaluator (native, CoefficientSet {}, rate, highRate, true);
    EXPECT_DOUBLE_EQ (evaluator.getBlendWeight(), 0.0) << "a flat high-rate design is far off the cut's course";
    EXPECT_DOUBLE_EQ (evaluator.magnitudeDb (25000.0), designDb (native, 25000.0, rate));
}
}
}

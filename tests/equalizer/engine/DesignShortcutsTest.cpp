#include <gtest/gtest.h>

#include "MagnitudeProbe.h"
#include "PlainDesigns.h"
#include "equalizer/engine/BandDesign.h"
#include "equalizer/engine/FilterSettings.h"

#include <algorithm>
#include <string>
#include <utility>

namespace quirn
{
namespace
{

struct Shape
{
    const char* name;
    int type, slopeIndex, bellSlopeIndex;
};

const Shape shapes[] {
    { "bell", FilterType::bell, 1, 0 },
    { "24 dB/oct bell", FilterType::bell, 1, 1 },
    { "36 dB/oct bell", FilterType::bell, 1, 2 },
    { "72 dB/oct bell", FilterType::bell, 1, 4 },
    { "6 dB/oct low shelf", FilterType::lowShelf, 0, 0 },
    { "12 dB/oct low shelf", FilterType::lowShelf, 1, 0 },
    { "12 dB/oct high shelf", FilterType::highShelf, 1, 0 },
    { "18 dB/oct high shelf", FilterType::highShelf, 2, 0 },
    { "96 dB/oct low shelf", FilterType::lowShelf, 8, 0 },
    { "6 dB/oct low cut", FilterType::lowCut, 0, 0 },
    { "18 dB/oct low cut", FilterType::lowCut, 2, 0 },
    { "96 dB/oct low cut", FilterType::lowCut, 8, 0 },
    { "12 dB/oct high cut", FilterType::highCut, 1, 0 },
    { "30 dB/oct high cut", FilterType::highCut, 4, 0 },
    { "96 dB/oct high cut", FilterType::highCut, 8, 0 },
    { "tilt shelf", FilterType::tiltShelf, 1, 0 },
};

// Frequencies as fractions of the sample rate: the bottom clamp, the low end, mid band, the
// 12 dB/oct shelf's blend region and beyond it, the bell's 0.98 pi matching limit and the top clamp.
const double frequencyFractions[] { 1e-5, 4e-4, 0.02, 0.1, 0.26, 0.275, 0.285, 0.295, 0.32, 0.45, 0.4925, 0.5 };
const float gains[] { -30.0f, -6.0f, -0.5f, 0.0f, 0.00005f, 3.0f, 12.0f, 30.0f };
const float qs[] { 0.025f, 0.3f, 0.7071f, 2.0f, 12.0f, 100.0f };
const double sampleRates[] { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };

/** Largest difference between two sets' coefficients, relative to 1 + the plain coefficient. */
double coefficientDeviation (const CoefficientSet& actual, const CoefficientSet& plain)
{
    double largest = 0.0;
    for (int k = 0; k < plain.count; ++k)
    {
        const auto& a = actual.sections[k];
        const auto& p = plain.sections[k];
        for (const auto& [x, y] : { std::pair { a.b0, p.b0 }, { a.b1, p.b1 }, { a.b2, p.b2 }, { a.a1, p.a1 }, { a.a2, p.a2 } })
            largest = std::max (largest, std::abs (x - y) / (1.0 + std::abs (y)));
    }
    return largest;
}

/** Largest difference of the two magnitudes in dB, 10 Hz to Nyquist in steps of 50 %. */
double magnitudeDeviationDb (const CoefficientSet& actual, const CoefficientSet& plain, double fs)
{
    double largest = 0.0;
    for (auto f = 10.0; f < 0.5 * fs; f *= 1.5)
        largest = std::max (largest, std::abs (test::magnitudeDb (actual, f, fs) - test::magnitudeDb (plain, f, fs)));
    return largest;
}

// Rounding differences grow with the conditioning of a design: the worst cases are 12 dB/oct
// shelves at 5 Hz with Q 100 at 192 kHz, whose coefficients agree to about 2e-10 and whose
// magnitudes agree to about 2e-5 dB right at the resonance.
TEST (DesignShortcuts, AgreeWithThePlainEvaluationUpToRounding)
{
    for (const auto& shape : shapes)
        for (const auto fs : sampleRates)
            for (const auto fraction : frequencyFractions)
                for (const auto gain : gains)
                    for (const auto q : qs)
                    {
                        const auto frequency = float (fraction * fs);
                        const auto actual = designBand (shape.type, frequency, gain, q, shape.slopeIndex,
                                                        shape.bellSlopeIndex, fs);
                        const auto plain = test::plainDesignBand (shape.type, frequency, gain, q, shape.slopeIndex,
                                                                  shape.bellSlopeIndex, fs);
                        const auto what = std::string (shape.name) + " at " + std::to_string (frequency) + " Hz, "
                                        + std::to_string (gain) + " dB, Q " + std::to_string (q) + ", "
                                        + std::to_string (fs) + " Hz";

                        ASSERT_EQ (actual.count, plain.count) << what << ": section count";
                        ASSERT_LE (coefficientDeviation (actual, plain), 1e-9) << what << ": coefficients";
                        ASSERT_LE (magnitudeDeviationDb (actual, plain, fs), 1e-4) << what << ": magnitude in dB";
                    }
}

} // namespace
} // namespace quirn

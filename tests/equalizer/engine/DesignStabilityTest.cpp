/*
 * Stress-tests designBand for numerical stability. Every section it reports must have finite
 * coefficients and poles strictly inside the unit circle, as measured by test::poleRadius. One
 * test draws random settings across all filter types and slopes. The other fixes sample rates so
 * low that the frequency clamp's lower floor and its Nyquist cap conflict.
 */
#include <gtest/gtest.h>

#include "MagnitudeProbe.h"
#include "equalizer/engine/BandDesign.h"
#include "equalizer/engine/FilterSettings.h"

#include <random>

namespace quirn
{
namespace
{

TEST (DesignStability, EverySettingDesignsFiniteSectionsWithPolesInsideTheUnitCircle)
{
    // A fixed seed makes the 200 000 draws repeatable, so any failure can be reproduced.
    std::mt19937 random (20261215);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    // Type 0 to 7 draws eight filter types, slope 0 to 8 draws all slope indices, and bellSlope
    // draws 0 to 4.
    std::uniform_int_distribution<int> type (0, 7), slope (0, 8), bellSlope (0, 4);

    for (int i = 0; i < 200000; ++i)
    {
        // Log-uniform draws give each decade equal weight: fs runs from 22.05 to 192 kHz, f from
        // 10 Hz to 30 kHz and Q from 0.025 to 40. Gain is linear from -84 to +84 dB. f can exceed
        // Nyquist, which exercises the clamp.
        const auto fs = 22050.0 * std::pow (192000.0 / 22050.0, unit (random));
        const auto f = float (10.0 * std::pow (3000.0, unit (random)));
        const auto gain = float (-84.0 + 168.0 * unit (random));
        const auto q = float (0.025 * std::pow (1600.0, unit (random)));
        const auto t = type (random), s = slope (random), b = bellSlope (random);

        const auto set = designBand (t, f, gain, q, s, b, fs);

        // Only the first count sections are checked, since those are the ones the design reports.
        for (int k = 0; k < set.count; ++k)
        {
            const auto& c = set.sections[k];
            const auto finite = std::isfinite (c.b0) && std::isfinite (c.b1) && std::isfinite (c.b2)
                             && std::isfinite (c.a1) && std::isfinite (c.a2);
            ASSERT_TRUE (finite) << "type " << t << ", " << f << " Hz, " << gain << " dB, Q " << q << ", slope " << s
                                 << ", bell slope " << b << ", fs " << fs << ": section " << k;
            ASSERT_LT (test::poleRadius (c), 1.0) << "type " << t << ", " << f << " Hz, " << gain << " dB, Q " << q << ", slope "
                                                   << s << ", bell slope " << b << ", fs " << fs << ": section " << k;
        }
    }
}

TEST (DesignStability, SampleRatesTooLowForThe5HzFloorKeepTheFrequencyBelowNyquist)
{
    // Below 10 Hz the 5 Hz floor lies above 0.499 fs; the Nyquist cap must still hold there.
    struct LowRateCase
    {
        const char* name;
        double sampleRate;
        float frequency;
    };
    const LowRateCase cases[] {
        { "1 Hz at fs 8 Hz", 8.0, 1.0f },
        { "4.9 Hz at fs 9.9 Hz", 9.9, 4.9f },
        { "0.5 Hz at fs 1 Hz", 1.0, 0.5f },
    };

    for (const auto& c : cases)
    {
        // Compared exactly. At these rates 0.499·fs lies below the 5 Hz floor (0.499·8 = 3.992
        // Hz), so the cap must win.
        EXPECT_EQ (clampFrequency (c.frequency, c.sampleRate), 0.499 * c.sampleRate) << c.name << ": design frequency";

        // Steps through every type number from bell to tiltShelf.
        for (int type = FilterType::bell; type <= FilterType::tiltShelf; ++type)
            for (const auto slope : { 0, 1, 2, 8 })
                for (const auto bellSlope : { 0, 2 })
                {
                    const auto set = designBand (type, c.frequency, 12.0f, 2.0f, slope, bellSlope, c.sampleRate);
                    for (int k = 0; k < set.count; ++k)
                    {
                        const auto& s = set.sections[k];
                        const auto finite = std::isfinite (s.b0) && std::isfinite (s.b1) && std::isfinite (s.b2)
                                         && std::isfinite (s.a1) && std::isfinite (s.a2);
                        ASSERT_TRUE (finite && test::poleRadius (s) < 1.0)
                            << c.name << ", type " << type << ", slope " << slope << ", bell slope " << bellSlope
                            << ": section " << k << " must be finite with its poles inside the unit circle";
                    }
                }
    }
}

} // namespace
} // namespace quirn

/*
 * Tests SpectrumEngine on its own. Samples go in through write, and update analyses one frame at a
 * given sample rate and SpeedPreset and reports whether anything changed. Results are read from
 * the bin powers, a display curve of 400 log-spaced points from 20 Hz to 20 kHz, the peak search,
 * and the presence and stale state. The cases cover level and frequency accuracy, the slope tilt,
 * leakage from a loud low tone, input beyond float range, the hold and fall after silence, the
 * 512-sample minimum and invalid sample rates.
 */
#include "SpectrumSignals.h"

#include "framework/interface/SpectrumEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

namespace kalvo
{
namespace
{
using namespace kalvo::test;

// The slope test adds 4.5 dB/oct to a copy of this preset and expects the entire tilt in the
// difference, so flat must carry no slope.
const SpeedPreset flat { 50.0f, 20.0f, 300.0f, 0.0f, 1.0f / 12.0f };

class SpectrumEngineTest : public ::testing::Test
{
protected:
    void SetUp() override { engine.setPoints (20.0f, 20000.0f, 400); }

    bool frame (const std::vector<float>& samples, const SpeedPreset& preset = flat)
    {
        engine.write (samples.data(), (int) samples.size());
        // The result tells whether the curve changed; a silent, fully fallen feed reports false.
        return engine.update (frameSeconds, spectrumTestRate, preset);
    }

    void run (SineSource& source, float seconds, const SpeedPreset& preset = flat)
    {
        for (int i = 0; i < (int) (seconds / frameSeconds); ++i)
            frame (source.next (samplesPerFrame), preset);
    }

    int loudestPoint() const
    {
        const auto& curve = engine.getCurve();
        return (int) (std::max_element (curve.begin(), curve.end()) - curve.begin());
    }

    // Geometric centre of point i: point 0 sits at 20 × 1000^(0.5/400) ≈ 20.17 Hz.
    float pointCentre (int i) const { return 20.0f * std::pow (1000.0f, ((float) i + 0.5f) / 400.0f); }

    SpectrumEngine engine;
};

TEST_F (SpectrumEngineTest, FullScaleSineOnABinCentreHasUnitPowerBeforeSmoothing)
{
    // On a bin centre the sine's energy lands in that single bin, so after the first 4096 samples
    // its normalised power reads 1 within 0.5%.
    SineSource sine (binFrequency (93), 1.0f);
    ASSERT_TRUE (frame (sine.next (4096)));
    EXPECT_NEAR (engine.getBinPower()[93], 1.0f, 0.005f) << "power of the sine's bin after the first FFT";
}

TEST_F (SpectrumEngineTest, SinePeakAtItsFrequencyAndLevel)
{
    struct Row
    {
        const char* name;
        double frequency;
        float amplitude, levelDb;
    };
    const Row rows[] { { "100 Hz full scale", 100.0, 1.0f, 0.0f },
                       { "1234.5 Hz at -6 dB", 1234.5, 0.5f, -6.02f },
                       { "9876 Hz at -20 dB", 9876.0, 0.1f, -20.0f } };
    const auto binWidth = (float) binFrequency (1);
    for (const auto& row : rows)
    {
        // Restarting clears the previous row's analysis, so each sine is measured alone.
        engine.restart();
        SineSource sine (row.frequency, row.amplitude);
        run (sine, 1.0f);
        // The search starts 3% above the sine and must still land on it, within one bin.
        const auto peak = engine.findSpectralPeak ((float) row.frequency * 1.03f, spectrumTestRate);
        EXPECT_NEAR (peak.frequency, row.frequency, binWidth) << row.name << ": peak frequency";
        EXPECT_NEAR (peak.levelDb, row.levelDb, 0.5f) << row.name << ": peak level";

        // The loudest display point averages a band (at least 1/12 octave) that holds the sine's main lobe.
        const auto point = loudestPoint();
        // Half of a 1/12-octave band is a factor of 2^(1/24).
        const auto halfBand = std::pow (2.0f, 1.0f / 24.0f);
        // Each band edge is the wider of the point's own pixel span and a 1/12-octave band around
        // its centre. The bounds below allow 4 bins of slack for the sine's main lobe.
        const auto lo = std::min (20.0f * std::pow (1000.0f, (float) point / 400.0f), pointCentre (point) / halfBand);
        const auto hi = std::max (20.0f * std::pow (1000.0f, (float) (point + 1) / 400.0f), pointCentre (point) * halfBand);
        EXPECT_GT (row.frequency, lo - 4.0f * binWidth) << row.name << ": loudest point's band";
        EXPECT_LT (row.frequency, hi + 4.0f * binWidth) << row.name << ": loudest point's band";
    }
}

TEST_F (SpectrumEngineTest, SlopeTiltsAroundOneKilohertz)
{
    SpectrumEngine tilted;
    tilted.setPoints (20.0f, 20000.0f, 400);
    auto tiltedPreset = flat;
    tiltedPreset.slopeDbPerOct = 4.5f;
    // The fixed seed makes the noise repeatable, and both engines get the same blocks, so only the
    // slope separates their curves.
    std::mt19937 random (7);
    std::normal_distribution<float> noise (0.0f, 0.1f);
    for (int f = 0; f < 180; ++f)
    {
        std::vector<float> block (samplesPerFrame);
        std::generate (block.begin(), block.end(), [&] { return noise (random); });
        frame (block);
        tilted.write (block.data(), (int) block.size());
        tilted.update (frameSeconds, spectrumTestRate, tiltedPreset);
    }
    // Point 0 at about 20.17 Hz is 5.63 octaves below 1 kHz, so its expected difference is 4.5 ×
    // -5.63 ≈ -25.3 dB.
    for (const int point : { 0, 133, 200, 233, 266, 399 })
        EXPECT_NEAR (tilted.getCurve()[(size_t) point] - engine.getCurve()[(size_t) point],
                     4.5f * std::log2 (pointCentre (point) / 1000.0f), 0.02f)
            << "tilt of point " << point << " at " << pointCentre (point) << " Hz";
}

TEST_F (SpectrumEngineTest, AQuietBandReadsItsOwnLevelBesideALoudLowTone)
{
    struct Row
    {
        const char* name;
        float quietAmplitude;
    };
    const Row rows[] { { "6 kHz at -60 dB", 1.0e-3f }, { "6 kHz at -80 dB", 1.0e-4f }, { "6 kHz at -100 dB", 1.0e-5f } };
    // The point whose band holds 6 kHz: 400 × ln 300 / ln 1000 - 0.5 ≈ 329.8, which rounds to 330.
    const auto point = (int) std::lround (400.0 * std::log (6000.0 / 20.0) / std::log (1000.0) - 0.5);
    for (const auto& row : rows)
    {
        SpectrumEngine alone, beside;
        alone.setPoints (20.0f, 20000.0f, 400);
        beside.setPoints (20.0f, 20000.0f, 400);
        SineSource quiet (6000.0, row.quietAmplitude), loud (80.0, 0.5f);
        for (int f = 0; f < 60; ++f)
        {
            auto block = quiet.next (samplesPerFrame);
            alone.write (block.data(), (int) block.size());
            alone.update (frameSeconds, spectrumTestRate, flat);
            const auto bass = loud.next (samplesPerFrame);
            // beside gets the quiet tone plus the -6 dB 80 Hz tone, while alone got the quiet tone
            // only.
            std::transform (block.begin(), block.end(), bass.begin(), block.begin(), std::plus<>());
            beside.write (block.data(), (int) block.size());
            beside.update (frameSeconds, spectrumTestRate, flat);
        }
        // Even at -100 dB the quiet band must read its own level within 0.5 dB, so leakage from
        // the low tone cannot lift it.
        EXPECT_NEAR (beside.getCurve()[(size_t) point], alone.getCurve()[(size_t) point], 0.5f)
            << row.name << ": the point at 6 kHz with and without a -6 dB tone at 80 Hz";
    }
}

TEST_F (SpectrumEngineTest, ASignalBeyondTheFloatRangeOfPowerLeavesFiniteCurvesThatRecover)
{
    struct Row
    {
        const char* name;
        float amplitude;
    };
    // An amplitude of 1e20 is +400 dB, and its power of 1e40 exceeds the largest float; infinity
    // goes further still.
    const Row rows[] { { "+400 dB", 1.0e20f }, { "infinite", std::numeric_limits<float>::infinity() } };
    for (const auto& row : rows)
    {
        engine.restart();
        SineSource overload (1000.0, row.amplitude);
        run (overload, 0.2f);
        // curve refers to the engine's own curve, so the check after the recovery loop sees its
        // later values.
        const auto& curve = engine.getCurve();
        EXPECT_TRUE (std::all_of (curve.begin(), curve.end(), [] (float v) { return std::isfinite (v); }))
            << row.name << ": every point is a number";

        SpectrumEngine reference;
        reference.setPoints (20.0f, 20000.0f, 400);
        SineSource sine (1000.0, 0.5f), sameSine (1000.0, 0.5f);
        // 480 frames make the 8 s the message names. The reference sees only the sine, never the
        // overload.
        for (int f = 0; f < 480; ++f)
        {
            frame (sine.next (samplesPerFrame));
            const auto block = sameSine.next (samplesPerFrame);
            reference.write (block.data(), (int) block.size());
            reference.update (frameSeconds, spectrumTestRate, flat);
        }
        const auto loudest = loudestPoint();
        EXPECT_NEAR (curve[(size_t) loudest], reference.getCurve()[(size_t) loudest], 0.5f)
            << row.name << ": the loudest point of a -6 dB sine 8 s after the overload";
    }
}

TEST_F (SpectrumEngineTest, SilenceHoldsThenFallsThenVanishes)
{
    SineSource sine (1000.0, 1.0f);
    run (sine, 1.0f);
    const auto point = loudestPoint();
    const auto level = engine.getCurve()[(size_t) point];

    const std::vector<float> nothing;
    for (int f = 0; f < 6; ++f) // 0.1 s: still holding
        frame (nothing);
    // Six frames are within the 0.12 s hold, so the engine is not stale and the level stays put.
    EXPECT_FALSE (engine.isStale()) << "within the 0.12 s hold";
    EXPECT_NEAR (engine.getCurve()[(size_t) point], level, 0.5f) << "level while holding";

    frame (nothing);
    // Eight silent frames, about 0.133 s, pass the hold.
    frame (nothing);
    ASSERT_TRUE (engine.isStale()) << "after the hold";
    const auto falling = engine.getCurve()[(size_t) point];
    frame (nothing);
    // The curve falls at 150 dB/s, which is 2.5 dB per 1/60 s frame.
    EXPECT_NEAR (falling - engine.getCurve()[(size_t) point], 150.0f * frameSeconds, 1.0e-3f) << "fall per frame";
    EXPECT_LT (engine.getPresence(), 1.0f);

    for (int f = 0; f < 30; ++f)
        frame (nothing);
    // After 0.5 s of falling, presence must be exactly zero and the whole curve at the floor.
    EXPECT_EQ (engine.getPresence(), 0.0f) << "presence after 0.5 s of falling";
    EXPECT_EQ (*std::max_element (engine.getCurve().begin(), engine.getCurve().end()), SpectrumEngine::floorDb);
    // A feed already at the floor changes nothing, so update reports false.
    EXPECT_FALSE (frame (nothing)) << "a silent feed reports no change";

    // New signal restarts from a cleared ring: the old sine leaves no trace.
    SineSource other (5000.0, 1.0f);
    // 600 samples pass the 512-sample minimum, which is enough for a new analysis.
    frame (other.next (600));
    EXPECT_TRUE (engine.isSpectrumValid()) << "analysis of the first 600 new samples";
    EXPECT_LT (engine.findSpectralPeak (1000.0f, spectrumTestRate).levelDb, -60.0f) << "the old sine after restart";
}

TEST_F (SpectrumEngineTest, NoAnalysisBeforeFiveHundredTwelveSamples)
{
    SineSource sine (1000.0, 1.0f);
    // 511 samples give no analysis, and the peak search then returns frequency 0.
    EXPECT_FALSE (frame (sine.next (511)));
    EXPECT_FALSE (engine.isSpectrumValid());
    EXPECT_EQ (engine.findSpectralPeak (1000.0f, spectrumTestRate).frequency, 0.0f) << "peak without an analysis";
    // The 512th sample makes the analysis run.
    EXPECT_TRUE (frame (sine.next (1)));
}

TEST_F (SpectrumEngineTest, SampleRatesBelowOneKilohertzCountAsOneKilohertz)
{
    std::vector<float> block (1024);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = (float) std::sin (2.0 * M_PI * 100.0 * (double) i / 1000.0);
    engine.write (block.data(), (int) block.size());
    // Zero, negative and NaN rates must each be treated as 1000 Hz.
    for (const double rate : { 0.0, -5.0, std::nan ("") })
    {
        engine.update (frameSeconds, rate, flat);
        // The tolerance is one bin, 1000 / 4096 Hz, at the 1000 Hz rate.
        EXPECT_NEAR (engine.findSpectralPeak (100.0f, rate).frequency, 100.0f, 1000.0f / 4096.0f) << "rate " << rate;
    }
    // Invalid rates must not turn any point of the curve into NaN or infinity.
    for (const auto value : engine.getCurve())
        ASSERT_TRUE (std::isfinite (value));
}
}
}

/*
 * Checks, for one band of each filter type, that the processor's steady-state gain at several
 * probe frequencies matches the magnitude of the cascade designBand returns for the same settings.
 * Each probe is first evaluated offline with cascadeMagnitude at the normalized angular frequency
 * 2·pi·f/fs. A fresh BandRig with those settings then filters a sine, and the output amplitude is
 * measured by projection.
 */
#include "BandRig.h"
#include "SignalConstants.h"
#include "equalizer/engine/BandDesign.h"
#include "equalizer/engine/CascadeMagnitude.h"


#include <gtest/gtest.h>

namespace
{
using namespace quirn;
using quirn::testing::BandRig;
using quirn::testing::amplitudeAt;

using quirn::testing::pi;

struct ResponseCase
{
    const char* name;
    int type;
    float frequency, gain, q;
    int slope, bellSlope;
};

class BandResponse : public ::testing::TestWithParam<ResponseCase> {};

// A steady band measured with sines matches the magnitude of its own design to 0.01 dB.
TEST_P (BandResponse, MatchesItsDesignInTheSteadyState)
{
    const auto& c = GetParam();
    const double fs = 48000.0;
    const auto design = designBand (c.type, c.frequency, c.gain, c.q, c.slope, c.bellSlope, fs);
    for (double ratio : { 0.25, 0.7, 1.0, 1.6, 4.0 })
    {
        // Probes run from a quarter to four times the band frequency. The cap turns the high cut's
        // 4 × 8 kHz = 32 kHz probe into 20 kHz, keeping it below the 24 kHz Nyquist limit.
        const double probe = std::min (c.frequency * ratio, 20000.0);
        const double expectedDb = 20.0 * std::log10 (cascadeMagnitude (design, 2.0 * pi * probe / fs));
        // Points more than 60 dB down, such as the 48 dB/oct low cut's probe at a quarter of its
        // corner, are skipped rather than measured.
        if (expectedDb < -60.0)
            continue;
        BandRig rig (fs);
        rig.set (0, "on", 1.0f);
        rig.set (0, "type", static_cast<float> (c.type));
        rig.set (0, "freq", c.frequency);
        rig.set (0, "gain", c.gain);
        rig.set (0, "q", c.q);
        rig.set (0, "slope", static_cast<float> (c.slope));
        rig.set (0, "bslope", static_cast<float> (c.bellSlope));
        // The reset comes after every setting, so the band starts on its targets instead of
        // gliding or fading toward them.
        rig.processor->reset();
        // The signal lasts 1.5 s, and only samples 48000 to 72000 are measured, so the first
        // second lets the start-up transient die away.
        const int length = 48000 + 24000;
        auto signal = quirn::testing::sine (2, length, probe, fs);
        rig.process (signal);
        // The amplitude is divided by 0.5, the sine's default amplitude, to get the gain; an
        // output amplitude of 1.0 reads as +6.02 dB.
        const double measuredDb = 20.0 * std::log10 (amplitudeAt (signal[0], probe, fs, 48000, length) / 0.5);
        EXPECT_NEAR (measuredDb, expectedDb, 0.01) << c.name << " probed at " << probe << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (Types, BandResponse, ::testing::Values (
    ResponseCase { "Bell", 0, 1000.0f, 6.0f, 1.0f, 1, 0 },
    ResponseCase { "SteepBell", 0, 2000.0f, -9.0f, 2.0f, 1, 3 },
    ResponseCase { "LowShelf", 1, 300.0f, 8.0f, 0.7f, 1, 0 },
    ResponseCase { "HighShelf24", 2, 5000.0f, -6.0f, 0.7f, 3, 0 },
    ResponseCase { "LowCut48", 3, 120.0f, 0.0f, 0.7071f, 6, 0 },
    ResponseCase { "HighCut12", 4, 8000.0f, 0.0f, 2.0f, 1, 0 },
    ResponseCase { "Notch", 5, 1500.0f, 0.0f, 4.0f, 1, 0 },
    ResponseCase { "BandPass", 6, 700.0f, 0.0f, 1.5f, 1, 0 },
    ResponseCase { "TiltShelf", 7, 1000.0f, 6.0f, 1.0f, 1, 0 }),
    [] (const auto& row) { return std::string (row.param.name); });

} // namespace

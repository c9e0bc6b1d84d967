/*
 * Tests the processor's tail length and QuirnProcessor::decayTime. The tail is 0 when no band is
 * on and active. Otherwise it is the longest band decay plus a quarter of the others. A decay
 * follows the slowest pole of a coefficient set, and both a pole on the unit circle and the total
 * are capped at 10 s.
 */
#include "BandRig.h"

#include "equalizer/engine/BandDesign.h"

#include <gtest/gtest.h>

namespace
{
using namespace quirn;
using quirn::testing::BandRig;

TEST (TailLength, IsZeroWithNoBandOn)
{
    BandRig rig;
    EXPECT_EQ (rig.processor->getTailLengthSeconds(), 0.0);
    // Band 0 gets a gain but is never switched on, and band 1 is on but bypassed; neither counts.
    rig.set (0, "gain", 12.0f);
    rig.set (1, "on", 1.0f);
    rig.set (1, "byp", 1.0f);
    EXPECT_EQ (rig.processor->getTailLengthSeconds(), 0.0) << "bands that are off or bypassed do not ring";
}

TEST (TailLength, AddsAQuarterOfTheOtherBandsToTheLongest)
{
    BandRig rig;
    const struct { int band; float freq, gain, q; } rows[] { { 0, 40.0f, 12.0f, 8.0f }, { 1, 300.0f, -6.0f, 3.0f } };
    double longest = 0.0, total = 0.0;
    for (const auto& r : rows)
    {
        rig.set (r.band, "on", 1.0f);
        rig.set (r.band, "freq", r.freq);
        rig.set (r.band, "gain", r.gain);
        rig.set (r.band, "q", r.q);
        const auto& p = rig.processor->bandParameters[static_cast<size_t> (r.band)];
        // Each band's decay is computed from its stored parameters read back through get, with
        // type 0, so it matches what the processor holds.
        const double e = QuirnProcessor::decayTime (rig.sampleRate, designBand (0, p.freq->get(), p.gain->get(), p.q->get(), 1, 0, rig.sampleRate));
        longest = std::max (longest, e);
        total += e;
    }
    EXPECT_GT (longest, 0.01);
    // For example, decays of 0.5 s and 0.1 s give 0.5 + 0.1 × 0.25 = 0.525 s.
    EXPECT_NEAR (rig.processor->getTailLengthSeconds(), longest + (total - longest) * 0.25, 1.0e-12);
}

TEST (TailLength, TheDecayOfTwoSectionsFollowsTheirPoles)
{
    const double fs = 48000.0;
    // Real poles at radii 0.5 and 0.9999 (a2 = product, a1 = -sum); the slower one decides.
    CoefficientSet set;
    set.sections[0] = { 1.0, 0.0, 0.0, -(0.5 + 0.9999), 0.5 * 0.9999 };
    set.count = 1;
    // The decay is the time for the slowest pole to fall to 0.001, that is −60 dB. At radius
    // 0.9999 this is ln 0.001 / ln 0.9999 ≈ 69074 samples, about 1.44 s at 48 kHz.
    EXPECT_NEAR (QuirnProcessor::decayTime (fs, set), std::log (0.001) / std::log (0.9999) / fs, 1.0e-9);
    // With a1 = −1 and a2 = 0.81, a1^2 < 4 a2, so the poles are complex with radius √0.81 = 0.9.
    // That gives about 65.6 samples.
    set.sections[0] = { 1.0, 0.0, 0.0, -1.0, 0.9 * 0.9 }; // complex pair of radius 0.9
    EXPECT_NEAR (QuirnProcessor::decayTime (fs, set), std::log (0.001) / std::log (0.9) / fs, 1.0e-12);
    // a1 = −2 and a2 = 1 put a double pole at z = 1.
    set.sections[1] = { 1.0, 0.0, 0.0, -2.0, 1.0 }; // a pole on the unit circle
    set.count = 2;
    EXPECT_EQ (QuirnProcessor::decayTime (fs, set), 10.0) << "an unstable section rings for 10 s";
    EXPECT_EQ (QuirnProcessor::decayTime (fs, CoefficientSet {}), 0.0) << "an empty set does not ring";
}

TEST (TailLength, IsCappedAtTenSeconds)
{
    BandRig rig;
    // Sixteen 10 Hz bands at Q 40 and 30 dB together exceed 10 s, so the result must be exactly
    // the cap.
    for (int band = 0; band < 16; ++band)
    {
        rig.set (band, "on", 1.0f);
        rig.set (band, "freq", 10.0f);
        rig.set (band, "q", 40.0f);
        rig.set (band, "gain", 30.0f);
    }
    EXPECT_EQ (rig.processor->getTailLengthSeconds(), 10.0);
}

} // namespace

/*
 * Verifies that DetectorBank, which holds up to sixteen bands and runs them in one call, leaves
 * each band's envelope and filter states bit-identical to running runBandDetector on that band
 * alone. Each band is registered with add, which returns an interleaved frame buffer that the test
 * fills before run. The reference copy receives the same samples as separate left and right
 * arrays. The comparison repeats on every kernel path, and a separate test checks the capacity and
 * that clear frees the slots.
 */
#include "equalizer/engine/BandDetector.h"
#include "equalizer/engine/DetectorBank.h"
#include "KernelPathFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
using namespace quirn;

// The same placement value goes to both the bank and runBandDetector, so both paths see the same
// routing.
constexpr int stereoPlacement = 0, leftPlacement = 1, rightPlacement = 2, midPlacement = 3;

struct BankCase
{
    const char* name;
    bool stereoInput;
    std::vector<int> placements;
    int frames;
    bool nanInRight = false; // the first band's right channel is NaN
};

// Band counts, placement mixes and frame counts vary, including 17 frames and a single frame. The
// NaN case puts a NaN only into the first band's right samples.
const BankCase cases[] {
    { "one Stereo band", true, { stereoPlacement }, 32 },
    { "sixteen Stereo bands", true, std::vector<int> (16, stereoPlacement), 32 },
    { "Left and Right bands mixed with Stereo ones", true,
      { leftPlacement, rightPlacement, stereoPlacement, rightPlacement, leftPlacement, stereoPlacement, rightPlacement }, 17 },
    { "mono input with Stereo and Mid bands", false, { stereoPlacement, midPlacement, stereoPlacement }, 32 },
    { "a Left band ignores a NaN on the right", true, { leftPlacement, stereoPlacement }, 9, true },
    { "a single frame", true, { rightPlacement, stereoPlacement, leftPlacement, stereoPlacement, stereoPlacement }, 1 },
};

// A band whose detector is tuned and running, with its ballistics.
BandState runningBand (std::mt19937& random, int index)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    BandState band;
    band.detector.sampleRate = 48000.0;
    // index % 3 is passed as the second argument so that neighbouring bands differ. The third
    // argument is log-uniform from 40 to 16 000, and the fourth spans 0.3 to 8.3.
    designBandDetector (band.detector, index % 3, 40.0f * std::pow (400.0f, unit (random)), 0.3f + 8.0f * unit (random));
    // Nonzero filter states and envelope make the comparison cover carried-over history, not just
    // a cold start.
    for (int channel = 0; channel < 2; ++channel)
    {
        band.detector.state1[channel] = unit (random) - 0.5f;
        band.detector.state2[channel] = unit (random) - 0.5f;
    }
    band.envelope = unit (random) * 0.3f;
    // Attack coefficients fall in 0.9 to 0.99 and release coefficients in 0.99 to 0.9999.
    band.attackCoefficient = 0.9f + 0.09f * unit (random);
    band.releaseCoefficient = 0.99f + 0.0099f * unit (random);
    return band;
}

// Every path gives the bits of the band's own detector: nothing in the bank is fused.
using DetectorBankPaths = quirn::testing::OnEachKernelPath;

TEST_P (DetectorBankPaths, FollowEveryBandExactlyAsItsOwnDetector)
{
    std::mt19937 random (17);
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
    for (const auto& c : cases)
    {
        const int count = static_cast<int> (c.placements.size());
        std::vector<BandState> own, banked;
        for (int b = 0; b < count; ++b)
            own.push_back (runningBand (random, b));
        // banked starts as an exact copy, so any difference after run comes from the bank.
        banked = own;

        DetectorBank bank;
        bank.clear();
        for (int b = 0; b < count; ++b)
        {
            // add returns this band's slot in the bank's frame buffer. Frames are frameStride
            // floats apart, with left at offset 0 and right at offset 1.
            float* frames = bank.add (banked[size_t (b)], c.placements[size_t (b)]);
            std::vector<float> left (size_t (c.frames)), right (size_t (c.frames));
            for (int j = 0; j < c.frames; ++j)
            {
                left[size_t (j)] = sample (random);
                right[size_t (j)] = c.nanInRight && b == 0 ? std::numeric_limits<float>::quiet_NaN() : sample (random);
                frames[j * DetectorBank::frameStride] = left[size_t (j)];
                // With mono input the bank's right slot is zeroed while the reference still gets
                // random right samples. Equality therefore also shows that right samples go unused
                // on mono input.
                frames[j * DetectorBank::frameStride + 1] = c.stereoInput ? right[size_t (j)] : 0.0f;
            }
            auto& band = own[size_t (b)];
            runBandDetector (band.detector, band.envelope, band.attackCoefficient, band.releaseCoefficient,
                             c.placements[size_t (b)], left.data(), right.data(), c.frames, c.stereoInput);
        }
        // One run advances every registered band, after all reference bands have already been
        // processed.
        bank.run (c.frames, c.stereoInput);

        for (int b = 0; b < count; ++b)
        {
            const auto& expected = own[size_t (b)];
            const auto& actual = banked[size_t (b)];
            // EXPECT_EQ on floats demands identical values, so any difference in arithmetic order
            // on a path shows up here.
            EXPECT_EQ (actual.envelope, expected.envelope) << c.name << ": envelope of band " << b;
            for (int channel = 0; channel < 2; ++channel)
            {
                EXPECT_EQ (actual.detector.state1[channel], expected.detector.state1[channel])
                    << c.name << ": first state of band " << b << ", channel " << channel;
                EXPECT_EQ (actual.detector.state2[channel], expected.detector.state2[channel])
                    << c.name << ": second state of band " << b << ", channel " << channel;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Paths, DetectorBankPaths, quirn::testing::everyKernelPath, quirn::testing::kernelPathName);

TEST (DetectorBank, TakesSixteenBandsAndNoMore)
{
    DetectorBank bank;
    // There are 17 default bands: sixteen fill the bank, and the seventeenth must be refused with
    // nullptr.
    std::vector<BandState> bands (17);
    for (int b = 0; b < 16; ++b)
        EXPECT_NE (bank.add (bands[size_t (b)], stereoPlacement), nullptr) << "band " << b;
    EXPECT_EQ (bank.add (bands[16], stereoPlacement), nullptr) << "a seventeenth band";
    // clear empties the bank, so the previously refused band now fits.
    bank.clear();
    EXPECT_NE (bank.add (bands[16], stereoPlacement), nullptr) << "after clear";
}

} // namespace

/*
 * Drives the processor through BandRig to check that parameter smoothing advances on a 32-sample
 * grid carried across host blocks. It then checks on each kernel path that the output bits do not
 * depend on how the host splits the signal into blocks. Block splits of 1, of 7 and 57
 * alternating, and of random sizes are compared with 512-sample blocks. The AVX2 and AVX-512 paths
 * must also stay within 1e-6 of the SSE2 path on the same run.
 */
#include "BandRig.h"

#include "KernelPathFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using namespace quirn;
using quirn::testing::BandRig;

// The gain after k grid-cell steps of the 25 ms smoothing from 0 toward target.
float gainAfterSteps (float target, int steps, double sampleRate)
{
    // This is the one-pole step for a 25 ms time constant over one 32-sample cell. At 48 kHz it
    // gives 1 − e^(−32/1200) ≈ 0.0263. The results are compared with EXPECT_EQ, so every step is
    // done in float.
    const float alpha = 1.0f - std::exp (-32.0f / (static_cast<float> (sampleRate) * 0.025f));
    float g = 0.0f;
    // Each cell moves g by alpha of the remaining distance. At 48 kHz a first step toward 12 dB
    // gives about 0.316 dB.
    for (int k = 0; k < steps; ++k)
        g = g + (target - g) * alpha;
    return g;
}

TEST (SubBlockGrid, UpdatesOnThe32SampleGridAcrossHostBlocks)
{
    BandRig rig;
    rig.set (0, "on", 1.0f);
    auto warmUp = quirn::testing::sine (2, 64, 440.0, rig.sampleRate);
    // The 64-sample warm-up is exactly two cells, so the grid position is back at 0 before the
    // gain changes.
    rig.process (warmUp, 64);
    rig.set (0, "gain", 12.0f);

    auto first = quirn::testing::sine (2, 7, 440.0, rig.sampleRate);
    rig.process (first, 7);
    EXPECT_EQ (rig.band (0).smoothedGain, gainAfterSteps (12.0f, 1, rig.sampleRate)) << "update at sample 0 of the 7";
    EXPECT_EQ (rig.processor->subBlockPosition, 7);

    auto second = quirn::testing::sine (2, 57, 440.0, rig.sampleRate);
    rig.process (second, 57);
    // The block covers grid positions 7 to 63. Its only boundary is at 32, which is sample 25 of
    // the block, and 7 + 57 = 64 ends it on the next boundary.
    EXPECT_EQ (rig.band (0).smoothedGain, gainAfterSteps (12.0f, 2, rig.sampleRate)) << "one more update, at sample 25 of the 57";
    EXPECT_EQ (rig.processor->subBlockPosition, 0) << "the 57 end on a cell boundary";

    auto third = quirn::testing::sine (2, 1, 440.0, rig.sampleRate);
    rig.process (third, 1);
    // The one-sample block starts on a boundary, so it triggers the third update.
    EXPECT_EQ (rig.band (0).smoothedGain, gainAfterSteps (12.0f, 3, rig.sampleRate)) << "update at the third block's first sample";
}

// Settings that exercise every path: steady chains, a Mid and a Side band, a dynamic band,
// and glides, a type change and a placement change that start at sample 1024.
void configure (BandRig& rig)
{
    const struct { int band, type; float freq, gain, q; int slope, stereo; } rows[] {
        { 0, 3, 40.0f, 0.0f, 0.7071f, 3, 0 },   { 1, 0, 200.0f, 4.0f, 1.0f, 1, 0 },
        { 2, 1, 120.0f, -3.0f, 0.7f, 1, 1 },    { 3, 0, 1000.0f, -6.0f, 2.0f, 1, 3 },
        { 4, 2, 6000.0f, 3.0f, 0.7f, 3, 4 },    { 5, 4, 15000.0f, 0.0f, 0.7071f, 8, 2 },
        { 6, 0, 3000.0f, 5.0f, 4.0f, 1, 0 },
    };
    for (const auto& r : rows)
    {
        rig.set (r.band, "on", 1.0f);
        rig.set (r.band, "type", static_cast<float> (r.type));
        rig.set (r.band, "freq", r.freq);
        rig.set (r.band, "gain", r.gain);
        rig.set (r.band, "q", r.q);
        rig.set (r.band, "slope", static_cast<float> (r.slope));
        rig.set (r.band, "stereo", static_cast<float> (r.stereo));
    }
    // Band 6 also gets a dyn value, which makes it the dynamic band.
    rig.set (6, "dyn", -6.0f);
}

void changeAt1024 (BandRig& rig)
{
    rig.set (1, "freq", 900.0f);
    rig.set (1, "gain", -4.0f);
    rig.set (2, "type", 0.0f);
    rig.set (0, "stereo", 3.0f);
    rig.set (7, "on", 1.0f);
}

std::vector<std::vector<float>> noise (int length)
{
    // A fixed seed gives every run the same noise, so outputs can be compared bit for bit.
    std::mt19937 random (9);
    std::uniform_real_distribution<float> unit (-0.5f, 0.5f);
    std::vector<std::vector<float>> signal (2, std::vector<float> (static_cast<size_t> (length)));
    for (auto& channel : signal)
        for (auto& sample : channel)
            sample = unit (random);
    return signal;
}

// The first 1024 samples always in one block, so that the changes land at the same sample.
std::vector<std::vector<float>> run (const std::function<int (int)>& sizes)
{
    BandRig rig;
    configure (rig);
    // Resetting after configuring means every run starts from the same state.
    rig.processor->reset();
    auto signal = noise (48000);
    // 1024 samples are exactly 32 cells. The head is always processed as one block, and the tail's
    // split comes from sizes. The tail vectors hold the output once processed, which is what run
    // returns.
    std::vector<std::vector<float>> head { { signal[0].begin(), signal[0].begin() + 1024 },
                                           { signal[1].begin(), signal[1].begin() + 1024 } };
    std::vector<std::vector<float>> tail { { signal[0].begin() + 1024, signal[0].end() },
                                           { signal[1].begin() + 1024, signal[1].end() } };
    rig.process (head, 1024);
    changeAt1024 (rig);
    rig.process (tail, sizes);
    return tail;
}

using BlockSizeIndependence = quirn::testing::OnEachKernelPath;

TEST_P (BlockSizeIndependence, GivesTheSameBitsWhateverTheHostBlockSizes)
{
    const auto reference = run ([] (int) { return 512; });
    std::mt19937 random (4);
    std::vector<int> randomSizes (4096);
    for (auto& size : randomSizes)
        size = std::uniform_int_distribution<int> (1, 2048) (random);

    const struct { const char* name; std::function<int (int)> sizes; } splits[] {
        { "1", [] (int) { return 1; } },
        { "7, 57 repeating", [] (int i) { return i % 2 == 0 ? 7 : 57; } },
        { "random 1..2048", [&randomSizes] (int i) { return randomSizes[static_cast<size_t> (i)]; } },
    };
    for (const auto& split : splits)
    {
        const auto output = run (split.sizes);
        for (int c = 0; c < 2; ++c)
            for (size_t i = 0; i < output[0].size(); ++i)
                ASSERT_EQ (output[static_cast<size_t> (c)][i], reference[static_cast<size_t> (c)][i])
                    << "blocks of " << split.name << ": channel " << c << ", sample " << i + 1024;
    }
}

INSTANTIATE_TEST_SUITE_P (Paths, BlockSizeIndependence, quirn::testing::everyKernelPath,
                          quirn::testing::kernelPathName);

class FusedKernelPaths : public quirn::testing::OnEachKernelPath {};

TEST_P (FusedKernelPaths, DifferFromTheBaselineByRoundingOnly)
{
    // This run uses the path under test. useKernelPath then switches to SSE2 for the baseline.
    const auto fused = run ([] (int) { return 512; });
    useKernelPath (KernelPath::sse2);
    const auto baseline = run ([] (int) { return 512; });
    double peak = 0.0;
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < baseline[0].size(); ++i)
            peak = std::max (peak, std::abs (double (baseline[size_t (c)][i]) - fused[size_t (c)][i]));
    EXPECT_LT (peak, 1.0e-6) << "largest difference from the SSE2 path, -120 dBFS allowed";
}

INSTANTIATE_TEST_SUITE_P (Paths, FusedKernelPaths, ::testing::Values (KernelPath::avx2, KernelPath::avx512),
                          quirn::testing::kernelPathName);

} // namespace

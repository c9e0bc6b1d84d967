#include "BandRig.h"
#include "KernelPathFixture.h"
#include "SameBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace
{
using quirn::testing::BandRig;

// Gliding bands run several grid cells in one pass of the chain when a host block holds
// them; blocks of one cell or less run cell by cell. Both must give the same bits.
struct GlideCase
{
    const char* name;
    int channels;
    float level;     // peak of the input noise
    float gain;      // the gain every band glides to
};

const GlideCase glideCases[] {
    { "stereo bells, cuts and shelves gliding", 2, 0.5f, 9.0f },
    { "a mono input", 1, 0.5f, -7.0f },
    // A +30 dB band on a loud input blows up on the way: the guard silences the same cells.
    { "a glide into a runaway", 2, 400.0f, 30.0f },
};

std::vector<std::vector<float>> noise (int channels, int length, float level)
{
    std::mt19937 random (5);
    std::uniform_real_distribution<float> unit (-level, level);
    std::vector<std::vector<float>> signal (static_cast<size_t> (channels), std::vector<float> (static_cast<size_t> (length)));
    for (auto& channel : signal)
        for (auto& sample : channel)
            sample = unit (random);
    return signal;
}

// Settles the bands for 1024 samples, then lets them glide towards new settings.
std::vector<std::vector<float>> run (const GlideCase& c, const std::function<int (int)>& sizes)
{
    BandRig rig (48000.0, 2048, c.channels);
    const struct { int band, type, slope, placement; float freq; } bands[] {
        { 0, 0, 1, 0, 100.0f }, { 1, 3, 3, 1, 30.0f }, { 2, 1, 1, 2, 300.0f },
        { 3, 0, 1, 0, 2000.0f }, { 4, 2, 2, 0, 8000.0f }, { 5, 4, 5, 0, 17000.0f },
    };
    for (const auto& b : bands)
    {
        rig.set (b.band, "on", 1.0f);
        rig.set (b.band, "type", static_cast<float> (b.type));
        rig.set (b.band, "slope", static_cast<float> (b.slope));
        rig.set (b.band, "stereo", static_cast<float> (c.channels == 1 ? 0 : b.placement));
        rig.set (b.band, "freq", b.freq);
    }
    rig.processor->reset();
    auto signal = noise (c.channels, 24000, c.level);
    std::vector<std::vector<float>> head, tail;
    for (const auto& channel : signal)
    {
        head.emplace_back (channel.begin(), channel.begin() + 1024);
        tail.emplace_back (channel.begin() + 1024, channel.end());
    }
    rig.process (head, 1024);
    for (const auto& b : bands)
    {
        rig.set (b.band, "freq", b.freq * 1.7f);
        rig.set (b.band, "gain", c.gain);
        rig.set (b.band, "q", 2.5f);
    }
    rig.process (tail, sizes);
    return tail;
}

// The bands glide for about 0.24 s; once they arrive, steady runs take over, whose guard acts
// on whole host blocks.
constexpr size_t glidingSamples = 10240;

using GlidingCells = quirn::testing::OnEachKernelPath;

TEST_P (GlidingCells, GiveTheBitsOfOneCellAtATime)
{
    for (const auto& c : glideCases)
    {
        const auto cellByCell = run (c, [] (int) { return 32; });
        // The guard acts on pieces, so blocks that split cells only count on a quiet input.
        const struct { const char* name; std::function<int (int)> sizes; bool splitsCells; } splits[] {
            { "512", [] (int) { return 512; }, false },
            { "96, 160 repeating", [] (int i) { return i % 2 == 0 ? 96 : 160; }, false },
            { "2048", [] (int) { return 2048; }, false },
            { "7, 57 repeating", [] (int i) { return i % 2 == 0 ? 7 : 57; }, true },
        };
        int silentCells = 0;
        for (size_t start = 0; start < glidingSamples; start += 32)
            silentCells += std::all_of (cellByCell[0].begin() + long (start), cellByCell[0].begin() + long (start) + 32,
                                        [] (float x) { return x == 0.0f; });
        EXPECT_EQ (silentCells > 0, c.level > 1.0f) << c.name << ": the guard silences cells only on the loud input";
        for (const auto& split : splits)
        {
            if (split.splitsCells && c.level > 1.0f)
                continue;
            const auto output = run (c, split.sizes);
            for (size_t channel = 0; channel < output.size(); ++channel)
                for (size_t i = 0; i < glidingSamples; ++i)
                    ASSERT_EQ (output[channel][i], cellByCell[channel][i])
                        << c.name << ", blocks of " << split.name << ": channel " << channel << ", sample " << i + 1024;
        }
    }
}

// A Side band on a mono input filters nothing, but glides as the others do: whether its
// cells run in one pass or one by one, it holds the same design.
TEST_P (GlidingCells, KeepTheDesignOfABandThatFiltersNoLane)
{
    const auto sideBandAfterGlide = [] (int blockSize)
    {
        BandRig rig (48000.0, 2048, 1);
        for (const int band : { 0, 1 })
        {
            rig.set (band, "on", 1.0f);
            rig.set (band, "freq", 500.0f);
            rig.set (band, "stereo", band == 1 ? 4.0f : 0.0f);
        }
        rig.processor->reset();
        auto settle = noise (1, 1024, 0.5f);
        rig.process (settle, 1024);
        for (const int band : { 0, 1 })
        {
            rig.set (band, "freq", 2000.0f);
            rig.set (band, "gain", 9.0f);
        }
        auto glide = noise (1, 2048, 0.5f);
        rig.process (glide, blockSize);
        return rig.band (1);
    };
    const auto cellByCell = sideBandAfterGlide (32);
    const auto inOnePass = sideBandAfterGlide (512);
    ASSERT_EQ (inOnePass.cascade.count, 1);
    EXPECT_TRUE (quirn::testing::sameSection (inOnePass.cascade.stages[0].coefficients,
                                              cellByCell.cascade.stages[0].coefficients))
        << "the Side band's coefficients after 2048 samples of glide in blocks of 512: b0 "
        << inOnePass.cascade.stages[0].coefficients.b0 << ", cell by cell " << cellByCell.cascade.stages[0].coefficients.b0;
    EXPECT_TRUE (quirn::testing::sameSection (inOnePass.toCoefficients[0], cellByCell.toCoefficients[0]))
        << "the Side band's latest design";
}

// A 48 dB/oct bell gliding to 0 dB ends its glide as one flat section instead of four, in the
// seventh cell of the block from sample 10240: the cells before it in that block, which ran
// with four, keep their bits, and so do the band after it, whose stages follow its in the
// chain. With a loud burst in the third of those cells the boosted band blows up there, and
// the guard runs them again one by one; the flat design still follows them.
TEST_P (GlidingCells, ABandThatChangesItsSectionCountInMidBlockGivesTheBitsOfOneCellAtATime)
{
    for (const bool burst : { false, true })
    {
        const auto run = [burst] (int blockSize)
        {
            BandRig rig (48000.0, 2048, 2);
            for (const int band : { 0, 1 })
            {
                rig.set (band, "on", 1.0f);
                rig.set (band, "freq", band == 0 ? 700.0f : 3000.0f);
                rig.set (band, "gain", 6.0f);
            }
            rig.set (0, "bslope", 3.0f);
            rig.processor->reset();
            auto settle = noise (2, 1024, 0.5f);
            rig.process (settle, 1024);
            EXPECT_EQ (rig.band (0).cascade.count, 4);
            rig.set (0, "gain", 0.0f);
            rig.set (1, "gain", burst ? 30.0f : -4.0f);
            auto glide = noise (2, 16384, 0.5f);
            if (burst)
                for (auto& channel : glide)
                    for (size_t i = 10304; i < 10336; ++i)
                        channel[i] *= 6000.0f;
            rig.process (glide, blockSize);
            EXPECT_EQ (rig.band (0).cascade.count, 1) << "the bell on 0 dB is one section";
            return glide;
        };
        const auto cellByCell = run (32);
        EXPECT_EQ (std::count (cellByCell[0].begin() + 10304, cellByCell[0].begin() + 10336, 0.0f), burst ? 32 : 0)
            << "the guard silences the burst's cell";
        const auto inBlocks = run (512);
        for (size_t channel = 0; channel < 2; ++channel)
            for (size_t i = 0; i < cellByCell[channel].size(); ++i)
                ASSERT_EQ (inBlocks[channel][i], cellByCell[channel][i])
                    << (burst ? "with" : "without") << " the burst: channel " << channel << ", sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Paths, GlidingCells, quirn::testing::everyKernelPath, quirn::testing::kernelPathName);

} // namespace

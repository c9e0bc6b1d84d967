/*
 * Checks on every kernel path that a band's output bits do not depend on which other bands share
 * its design batch or gain computers. probeOutput sets every band, then changes their frequency,
 * gain and Q each block while feeding seeded noise. It keeps the probe band alone on the right
 * channel and any neighbours on the left, and returns the right channel. Each test compares a run
 * with only the probe on against a run with all bands on, sample by sample, for exact equality.
 */
#include "BandRig.h"
#include "KernelPathFixture.h"
#include "equalizer/engine/FilterSettings.h"
#include "equalizer/engine/StereoPlacement.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using namespace quirn;
using quirn::testing::BandRig;

// Band 5 is not one of bands 2 and 9, which get a range in every run. As a result, the probe is
// dynamic only when allDynamic is set.
constexpr int probeBand = 5;

// The right channel after a run in which the probe band (a 12 dB/oct bell or shelf) on the
// right glides through new settings each block; with neighbours, the other fifteen bands glide
// on the left as 12 dB/oct bands of the neighbours' type, so their designs share the probe's
// batch.
std::vector<float> probeOutput (bool withNeighbours, int probeType = 0, int neighbourType = 0, bool allDynamic = false)
{
    BandRig rig;
    for (int band = 0; band < numBands; ++band)
    {
        const bool probe = band == probeBand;
        rig.set (band, "on", probe || withNeighbours ? 1.0f : 0.0f);
        rig.set (band, "type", static_cast<float> (probe ? probeType : neighbourType));
        // Putting the probe on the right and every other band on the left keeps the neighbours'
        // filtering out of the right channel. Any difference there can then come only from shared
        // design work.
        rig.set (band, "stereo", static_cast<float> (probe ? placementRight : placementLeft));
        // A range makes two neighbours dynamic, or every band; they share the batch as well.
        rig.set (band, "dyn", allDynamic || band == 2 || band == 9 ? -9.0f : 0.0f);
        // Threshold, ratio and mode vary with the band index so batched lanes hold different
        // values; band 5, for example, gets a threshold of −35, a ratio of 5 and mode 1.
        rig.set (band, "thr", -40.0f + static_cast<float> (band));
        rig.set (band, "ratio", static_cast<float> (band % 7));
        rig.set (band, "dmode", static_cast<float> (band % 2));
    }

    // The fixed seed gives both runs of a test the same noise, so their outputs can be compared
    // bit for bit.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> unit (-0.5f, 0.5f);
    std::vector<std::vector<float>> signal (2, std::vector<float> (512));
    std::vector<float> right;
    for (int block = 0; block < 24; ++block)
    {
        for (int band = 0; band < numBands; ++band)
        {
            // Every band's settings follow sines whose phase is offset by the band index, so new
            // values arrive every block. At block 0, band 5 has phase 5 and a frequency of
            // 600·(1+0.3·sin 5), about 427 Hz; its Q stays between 0.05 and 4.05.
            const float phase = 0.4f * static_cast<float> (block) + static_cast<float> (band);
            rig.set (band, "freq", 100.0f * static_cast<float> (band + 1) * (1.0f + 0.3f * std::sin (phase)));
            rig.set (band, "gain", 12.0f * std::sin (1.3f * phase));
            rig.set (band, "q", 0.05f + 4.0f * (0.5f + 0.5f * std::sin (0.7f * phase)));
        }
        for (auto& channel : signal)
            for (auto& sample : channel)
                sample = unit (random);
        // With 96-sample blocks, each 512-sample run takes six process calls, the last one 32
        // samples long.
        rig.process (signal, 96);
        right.insert (right.end(), signal[1].begin(), signal[1].end());
    }
    return right;
}

using BatchedBandUpdates = quirn::testing::OnEachKernelPath;

TEST_P (BatchedBandUpdates, ABandGivesTheSameBitsWhicheverBandsShareItsDesignBatch)
{
    const auto alone = probeOutput (false);
    const auto shared = probeOutput (true);
    // ASSERT stops at the first sample that differs, so one glitch doesn't flood the log.
    ASSERT_EQ (alone.size(), shared.size());
    for (size_t i = 0; i < alone.size(); ++i)
        ASSERT_EQ (alone[i], shared[i]) << "right channel sample " << i << " of a gliding bell designed alone and beside "
                                        << "fifteen gliding bells";
}

TEST_P (BatchedBandUpdates, AShelfGivesTheSameBitsWhicheverShelvesShareItsDesignBatch)
{
    // A low-shelf probe is compared alone and beside high-shelf neighbours.
    const auto alone = probeOutput (false, FilterType::lowShelf, FilterType::highShelf);
    const auto shared = probeOutput (true, FilterType::lowShelf, FilterType::highShelf);
    ASSERT_EQ (alone.size(), shared.size());
    for (size_t i = 0; i < alone.size(); ++i)
        ASSERT_EQ (alone[i], shared[i]) << "right channel sample " << i << " of a gliding low shelf designed alone and "
                                        << "beside fifteen gliding high shelves";
}

TEST_P (BatchedBandUpdates, ADynamicBandGivesTheSameBitsWhicheverBandsShareItsGainComputers)
{
    // Every band is dynamic, so the probe's gain computer shares its batch with every neighbour's.
    const auto alone = probeOutput (false, FilterType::bell, FilterType::bell, true);
    const auto shared = probeOutput (true, FilterType::bell, FilterType::bell, true);
    ASSERT_EQ (alone.size(), shared.size());
    for (size_t i = 0; i < alone.size(); ++i)
        ASSERT_EQ (alone[i], shared[i]) << "right channel sample " << i << " of a dynamic gliding bell alone and "
                                        << "beside fifteen dynamic gliding bells";
}

INSTANTIATE_TEST_SUITE_P (Paths, BatchedBandUpdates, quirn::testing::everyKernelPath, quirn::testing::kernelPathName);

} // namespace

/*
 * Checks that a band driven past 10000 outputs silence for the 32-frame cells where that happens,
 * instead of the runaway samples, and then filters normally again from rest. Each test runs once
 * per parameter row, and the row is written into band 0's "stereo" setting. The second test also
 * checks three things: cells before a spike match a clean run bit for bit, cells after it are not
 * silent, and 512-frame blocks give the same output as 32-frame blocks.
 */
#include "BandRig.h"

#include "equalizer/engine/ChainKernels.h"

#include <gtest/gtest.h>

namespace
{
using namespace quirn;
using quirn::testing::BandRig;

// The parameter is the "stereo" value given to band 0; the rows are 0 and 3.
class BlowUpGuard : public ::testing::TestWithParam<int> {};

// A band driven past 10000 silences that piece, then restarts from rest. The row is the
// band's placement: Stereo runs in the shared chain, Mid on its own.
TEST_P (BlowUpGuard, SilencesTheRunawayPieceAndRecoversFromRest)
{
    BandRig rig;
    rig.set (0, "on", 1.0f);
    // A +30 dB bell at the sine's own frequency raises 400 to about 400 x 31.6 = 12650, past the
    // 10000 limit, so the guard must trip.
    rig.set (0, "gain", 30.0f);
    rig.set (0, "freq", 1000.0f);
    rig.set (0, "stereo", static_cast<float> (GetParam()));
    rig.processor->reset();
    auto loud = quirn::testing::sine (2, 4096, 1000.0, rig.sampleRate, 400.0f);
    rig.process (loud);
    int silentCells = 0;
    // Walks 32-frame cells; 4096 frames give 128 whole cells, so the inner loop never reads past
    // the end.
    for (size_t start = 0; start < loud[0].size(); start += 32)
    {
        bool silent = true;
        for (size_t i = start; i < start + 32; ++i)
        {
            ASSERT_LT (std::abs (loud[0][i]), 10000.0f) << "no sample of 10000 or more leaves the band";
            // A cell counts as silent only if every one of its 32 frames is exactly zero on both
            // channels.
            silent &= loud[0][i] == 0.0f && loud[1][i] == 0.0f;
        }
        silentCells += silent ? 1 : 0;
    }
    EXPECT_GT (silentCells, 0) << "the runaway grid cells are silent";

    // A 48000-frame quiet sine follows directly, so the band must recover without a reset in
    // between.
    auto quiet = quirn::testing::sine (2, 48000, 1000.0, rig.sampleRate, 0.01f);
    rig.process (quiet);
    // 0.01 x 10^(30/20) is about 0.316; only frames from 40000 on are measured, so the band has
    // settled from rest.
    const double expected = 0.01 * std::pow (10.0, 30.0 / 20.0);
    double peak = 0.0;
    for (size_t i = 40000; i < quiet[0].size(); ++i)
        peak = std::max (peak, std::abs (double (quiet[0][i])));
    EXPECT_NEAR (peak, expected, expected * 0.02) << "the band works again on a normal signal";
}

// A band that has settled runs whole grid cells at a time; a runaway among them still
// silences only the cell it happens in, and the band goes on from rest in the next.
TEST_P (BlowUpGuard, SilencesOnlyTheCellOfARunawayInASteadyStretch)
{
    // Settles the band on 4096 frames, then runs 512 more, optionally with a spike, in blocks of
    // the given size.
    const auto run = [] (int placement, bool spike, int blockSize = 512)
    {
        BandRig rig;
        rig.set (0, "on", 1.0f);
        rig.set (0, "gain", 12.0f);
        rig.set (0, "stereo", static_cast<float> (placement));
        rig.processor->reset();
        auto settle = quirn::testing::sine (2, 4096, 1000.0, rig.sampleRate, 0.1f);
        rig.process (settle);
        auto signal = quirn::testing::sine (2, 512, 1000.0, rig.sampleRate, 0.1f);
        if (spike)
            signal[0][300] = signal[1][300] = 100000.0f;
        rig.process (signal, blockSize);
        return signal;
    };
    const auto clean = run (GetParam(), false);
    const auto spiked = run (GetParam(), true);
    // A 512-frame block and sixteen 32-frame blocks must give identical bits, spike included.
    EXPECT_EQ (spiked, run (GetParam(), true, 32)) << "the stretch gives the bits of blocks of one cell";
    // 300 / 32 = 9, so the spike sits in cell 9, which covers frames 288 to 319.
    const int spikeCell = 300 / 32;
    for (int cell = 0; cell < 512 / 32; ++cell)
    {
        bool silent = true;
        float change = 0.0f;
        for (size_t i = static_cast<size_t> (cell * 32); i < static_cast<size_t> (cell * 32 + 32); ++i)
            for (int c = 0; c < 2; ++c)
            {
                silent &= spiked[static_cast<size_t> (c)][i] == 0.0f;
                change = std::max (change, std::abs (spiked[static_cast<size_t> (c)][i] - clean[static_cast<size_t> (c)][i]));
            }
        if (cell == spikeCell)
            EXPECT_TRUE (silent) << "the cell of the runaway, " << cell << ", is silent";
        else if (cell < spikeCell)
            EXPECT_EQ (change, 0.0f) << "cell " << cell << " before the runaway is untouched";
        else
            EXPECT_FALSE (silent) << "cell " << cell << " after the runaway plays on from rest";
    }
}

// Row 0 is named "Chained" and row 3 "Single" in the test names.
INSTANTIATE_TEST_SUITE_P (Placements, BlowUpGuard, ::testing::Values (0, 3),
                          [] (const auto& row) { return std::string (row.param == 0 ? "Chained" : "Single"); });

} // namespace

#include "BandRig.h"

#include "equalizer/engine/ChainKernels.h"

#include <gtest/gtest.h>

namespace
{
using namespace quirn;
using quirn::testing::BandRig;

class BlowUpGuard : public ::testing::TestWithParam<int> {};

// A band driven past 10000 silences that piece, then restarts from rest. The row is the
// band's placement: Stereo runs in the shared chain, Mid on its own.
TEST_P (BlowUpGuard, SilencesTheRunawayPieceAndRecoversFromRest)
{
    BandRig rig;
    rig.set (0, "on", 1.0f);
    rig.set (0, "gain", 30.0f);
    rig.set (0, "freq", 1000.0f);
    rig.set (0, "stereo", static_cast<float> (GetParam()));
    rig.processor->reset();
    auto loud = quirn::testing::sine (2, 4096, 1000.0, rig.sampleRate, 400.0f);
    rig.process (loud);
    int silentCells = 0;
    for (size_t start = 0; start < loud[0].size(); start += 32)
    {
        bool silent = true;
        for (size_t i = start; i < start + 32; ++i)
        {
            ASSERT_LT (std::abs (loud[0][i]), 10000.0f) << "no sample of 10000 or more leaves the band";
            silent &= loud[0][i] == 0.0f && loud[1][i] == 0.0f;
        }
        silentCells += silent ? 1 : 0;
    }
    EXPECT_GT (silentCells, 0) << "the runaway grid cells are silent";

    auto quiet = quirn::testing::sine (2, 48000, 1000.0, rig.sampleRate, 0.01f);
    rig.process (quiet);
    const double expected = 0.01 * std::pow (10.0, 30.0 / 20.0);
    double peak = 0.0;
    for (size_t i = 40000; i < quiet[0].size(); ++i)
        peak = std::max (peak, std::abs (double (quiet[0][i])));
    EXPECT_NEAR (peak, expected, expected * 0.02) << "the band works again on a normal signal";
}

INSTANTIATE_TEST_SUITE_P (Placements, BlowUpGuard, ::testing::Values (0, 3),
                          [] (const auto& row) { return std::string (row.param == 0 ? "Chained" : "Single"); });

} // namespace

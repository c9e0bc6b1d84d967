#include "BandRig.h"
#include "KernelPathFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

// With both channels the same, a Stereo band filters each channel as a Mid band filters
// the mid signal, and the side is silent. A Stereo band runs in the stage chain while a
// Mid band runs sample by sample, so the two must agree through glides, fades and
// dynamics: on the baseline path to the last rounding of the dry/wet mix, which a band in
// the chain leaves out once it is fully on (x + (y - x) x 1 is y but for that rounding), and
// on the fused paths to -120 dBFS.
namespace
{
using namespace quirn;
using quirn::testing::BandRig;

struct Scenario
{
    const char* name;
    std::function<void (BandRig&)> setUp, change;
};

void steepCut (BandRig& r)
{
    r.set (0, "type", 3.0f);
    r.set (0, "freq", 300.0f);
    r.set (0, "slope", 8.0f);
}

const Scenario scenarios[] {
    { "a bell gliding in gain, frequency and Q", [] (BandRig& r) { r.set (0, "on", 1.0f); },
      [] (BandRig& r) { r.set (0, "gain", 9.0f); r.set (0, "freq", 3000.0f); r.set (0, "q", 3.0f); } },
    { "a bell fading in", [] (BandRig& r) { r.set (0, "gain", -8.0f); }, [] (BandRig& r) { r.set (0, "on", 1.0f); } },
    { "a bell fading out while it glides", [] (BandRig& r) { r.set (0, "on", 1.0f); r.set (0, "gain", 6.0f); },
      [] (BandRig& r) { r.set (0, "on", 0.0f); r.set (0, "freq", 200.0f); } },
    { "a 96 dB/oct cut fading in", steepCut, [] (BandRig& r) { r.set (0, "on", 1.0f); } },
    { "a dynamic bell", [] (BandRig& r) { r.set (0, "on", 1.0f); r.set (0, "dyn", -9.0f); r.set (0, "thr", -30.0f); },
      [] (BandRig& r) { r.set (0, "freq", 500.0f); } },
    { "a dynamic high shelf fading out", [] (BandRig& r)
      { r.set (0, "on", 1.0f); r.set (0, "type", 2.0f); r.set (0, "dyn", 6.0f); r.set (0, "thr", -20.0f); },
      [] (BandRig& r) { r.set (0, "byp", 1.0f); } },
};

std::vector<float> runWithPlacement (const Scenario& scenario, float placement)
{
    BandRig rig;
    rig.set (0, "stereo", placement);
    scenario.setUp (rig);
    rig.processor->reset();
    std::mt19937 random (3);
    std::uniform_real_distribution<float> unit (-0.5f, 0.5f);
    std::vector<std::vector<float>> signal (2, std::vector<float> (6000));
    for (size_t i = 0; i < signal[0].size(); ++i)
        signal[0][i] = signal[1][i] = unit (random) * (i % 2000 < 1000 ? 1.0f : 0.01f);
    std::vector<std::vector<float>> head { { signal[0].begin(), signal[0].begin() + 1000 },
                                           { signal[1].begin(), signal[1].begin() + 1000 } };
    std::vector<std::vector<float>> tail { { signal[0].begin() + 1000, signal[0].end() },
                                           { signal[1].begin() + 1000, signal[1].end() } };
    rig.process (head, 100);
    scenario.change (rig);
    rig.process (tail, [] (int i) { return i % 2 == 0 ? 7 : 57; });
    head[0].insert (head[0].end(), tail[0].begin(), tail[0].end());
    return head[0];
}

using ChainAgreement = quirn::testing::OnEachKernelPath;

TEST_P (ChainAgreement, StereoBandsInTheChainGiveThePlainPathsResult)
{
    const double bound = GetParam() == KernelPath::sse2 ? 1.0e-7 : 1.0e-6;
    for (const auto& scenario : scenarios)
    {
        const auto chained = runWithPlacement (scenario, 0.0f);
        const auto plain = runWithPlacement (scenario, 3.0f);
        double peak = 0.0;
        size_t worst = 0;
        for (size_t i = 0; i < plain.size(); ++i)
            if (std::abs (double (chained[i]) - plain[i]) > peak)
            {
                peak = std::abs (double (chained[i]) - plain[i]);
                worst = i;
            }
        EXPECT_LE (peak, bound) << scenario.name << ": largest difference at sample " << worst;
    }
}

INSTANTIATE_TEST_SUITE_P (Paths, ChainAgreement, quirn::testing::everyKernelPath, quirn::testing::kernelPathName);

} // namespace

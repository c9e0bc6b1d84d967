#include "BandRig.h"
#include "KernelPathFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

// Bands in the stage chain against bands run sample by sample, through glides, fades and
// dynamics. On a mono input a Stereo band runs in the chain and a Left band sample by
// sample at half strength, (filtered + input) / 2. With both channels of a stereo input the
// same, a Mid band filters the mid signal as a Stereo band filters each channel; a dynamic
// Mid band runs sample by sample. They must agree on the baseline path to the last roundings
// of the dry/wet and half-strength mixes (a band in the chain leaves out x + (y - x) x 1,
// which is y but for that rounding), and on the fused paths to -120 dBFS.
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

// Noise, loud and quiet in turn, so that dynamic bands move.
std::vector<float> testSignal()
{
    std::mt19937 random (3);
    std::uniform_real_distribution<float> unit (-0.5f, 0.5f);
    std::vector<float> signal (6000);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = unit (random) * (i % 2000 < 1000 ? 1.0f : 0.01f);
    return signal;
}

std::vector<float> runWithPlacement (const Scenario& scenario, float placement, int channels)
{
    BandRig rig (48000.0, 2048, channels);
    rig.set (0, "stereo", placement);
    scenario.setUp (rig);
    rig.processor->reset();
    const auto input = testSignal();
    std::vector<std::vector<float>> head, tail;
    for (int c = 0; c < channels; ++c)
    {
        head.emplace_back (input.begin(), input.begin() + 1000);
        tail.emplace_back (input.begin() + 1000, input.end());
    }
    rig.process (head, 100);
    scenario.change (rig);
    rig.process (tail, [] (int i) { return i % 2 == 0 ? 7 : 57; });
    head[0].insert (head[0].end(), tail[0].begin(), tail[0].end());
    return head[0];
}

void expectAgreement (const std::vector<float>& chained, const std::vector<double>& plain, double bound,
                      const std::string& what)
{
    double peak = 0.0;
    size_t worst = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        if (std::abs (double (chained[i]) - plain[i]) > peak)
        {
            peak = std::abs (double (chained[i]) - plain[i]);
            worst = i;
        }
    EXPECT_LE (peak, bound) << what << ": largest difference at sample " << worst;
}

using ChainAgreement = quirn::testing::OnEachKernelPath;

TEST_P (ChainAgreement, MonoStereoBandsInTheChainGiveThePlainPathsResult)
{
    const double bound = GetParam() == KernelPath::sse2 ? 3.0e-7 : 1.0e-6;
    const auto input = testSignal();
    for (const auto& scenario : scenarios)
    {
        const auto halfStrength = runWithPlacement (scenario, 1.0f, 1);
        std::vector<double> plain (input.size());
        for (size_t i = 0; i < plain.size(); ++i)
            plain[i] = 2.0 * halfStrength[i] - input[i];
        expectAgreement (runWithPlacement (scenario, 0.0f, 1), plain, bound, scenario.name);
    }
}

TEST_P (ChainAgreement, MidBandsOfIdenticalChannelsFilterAsStereoBands)
{
    const double bound = GetParam() == KernelPath::sse2 ? 1.0e-7 : 1.0e-6;
    for (const auto& scenario : scenarios)
    {
        const auto mid = runWithPlacement (scenario, 3.0f, 2);
        expectAgreement (runWithPlacement (scenario, 0.0f, 2), { mid.begin(), mid.end() }, bound, scenario.name);
    }
}

// A Side band runs in the chain while steady and sample by sample while its dynamics run; a
// threshold the signal never reaches leaves its gain alone, so switching the dynamics on and
// off only moves the band between the two ways, and its filter memory must move with it.
TEST_P (ChainAgreement, SideBandKeepsItsMemoryBetweenChainAndPlainPath)
{
    const double bound = GetParam() == KernelPath::sse2 ? 1.0e-7 : 1.0e-6;
    std::mt19937 random (5);
    std::uniform_real_distribution<float> unit (-0.25f, 0.25f);
    std::vector<std::vector<float>> input (2, std::vector<float> (6000));
    for (auto& channel : input)
        for (auto& sample : channel)
            sample = unit (random);

    const auto run = [&] (bool switching)
    {
        BandRig rig;
        rig.set (0, "stereo", 4.0f);
        rig.set (0, "on", 1.0f);
        rig.set (0, "gain", 9.0f);
        rig.set (0, "freq", 2000.0f);
        rig.set (0, "thr", 0.0f);
        rig.set (0, "dyn", switching ? 0.0f : -9.0f);
        rig.processor->reset();
        auto signal = input;
        std::vector<std::vector<float>> pieces[3];
        for (int c = 0; c < 2; ++c)
            for (int p = 0; p < 3; ++p)
                pieces[p].emplace_back (signal[c].begin() + 2000 * p, signal[c].begin() + 2000 * (p + 1));
        for (int p = 0; p < 3; ++p)
        {
            if (switching && p > 0)
                rig.set (0, "dyn", p == 1 ? -9.0f : 0.0f);
            rig.process (pieces[p], 100);
        }
        std::vector<double> both;
        for (int c = 0; c < 2; ++c)
            for (int p = 0; p < 3; ++p)
                both.insert (both.end(), pieces[p][c].begin(), pieces[p][c].end());
        return both;
    };
    const auto plain = run (false);
    const auto switched = run (true);
    expectAgreement ({ switched.begin(), switched.end() }, plain, bound, "Side band switched between the ways");
}

INSTANTIATE_TEST_SUITE_P (Paths, ChainAgreement, quirn::testing::everyKernelPath, quirn::testing::kernelPathName);

} // namespace

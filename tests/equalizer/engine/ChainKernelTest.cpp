#include "equalizer/engine/BiquadCascade.h"
#include "KernelPathFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
using namespace quirn;

// Stable resonant stages (poles at radius 0.9..0.99) with random zeros and states.
std::vector<CascadeStage> randomStages (int count, std::mt19937& random)
{
    std::uniform_real_distribution<double> unit (-0.5, 0.5);
    std::vector<CascadeStage> stages (static_cast<size_t> (count));
    for (auto& stage : stages)
    {
        const double radius = 0.945 + 0.09 * unit (random), angle = 6.0 * unit (random);
        stage.coefficients = { 0.5 + unit (random), unit (random), unit (random), -2.0 * radius * std::cos (angle),
                               radius * radius };
        for (int channel = 0; channel < 2; ++channel)
        {
            stage.state1[channel] = unit (random);
            stage.state2[channel] = unit (random);
        }
    }
    return stages;
}

std::vector<float> randomFrames (int frames, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
    std::vector<float> samples (2 * static_cast<size_t> (frames));
    for (auto& sample : samples)
        sample = unit (random);
    return samples;
}

// The plain way: every stage of runStage, one channel and one sample at a time.
void runPlain (std::vector<CascadeStage>& stages, std::vector<float>& frames)
{
    for (size_t i = 0; i < frames.size(); ++i)
        for (auto& stage : stages)
            frames[i] = runStage (stage, static_cast<int> (i % 2), frames[i]);
}

StageChain chainOf (const std::vector<CascadeStage>& stages)
{
    StageChain chain;
    for (const auto& stage : stages)
        appendStage (chain, stage, true, true);
    return chain;
}

double peakDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    double peak = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        peak = std::max (peak, std::abs (double (a[i]) - double (b[i])));
    return peak;
}

// Every path against the plain loop: the baseline path exactly, the fused path within
// rounding (below -120 dBFS).
using ChainKernel = quirn::testing::OnEachKernelPath;

TEST_P (ChainKernel, MatchesThePlainLoopForEveryChainAndPieceLength)
{
    std::mt19937 random (7);
    const double bound = GetParam() == KernelPath::sse2 ? 0.0 : 1.0e-6;
    for (int stages : { 1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 31, 128 })
        for (int frames : { 1, 2, 3, 6, 7, 15, 32, 100 })
        {
            auto plainStages = randomStages (stages, random);
            auto chain = chainOf (plainStages);
            auto plain = randomFrames (frames, random);
            auto fused = plain;
            runPlain (plainStages, plain);
            runChain (chain, fused.data(), frames);
            EXPECT_LE (peakDifference (plain, fused), bound) << stages << " stages over " << frames << " frames";
            for (int k = 0; k < stages; ++k)
                for (int channel = 0; channel < 2; ++channel)
                    ASSERT_LE (std::abs (chain.state1[k][channel] - plainStages[size_t (k)].state1[channel])
                                   + std::abs (chain.state2[k][channel] - plainStages[size_t (k)].state2[channel]),
                               bound * 10.0)
                        << "states of stage " << k << " of " << stages << " over " << frames << " frames";
        }
}

TEST_P (ChainKernel, GivesTheSameBitsHoweverTheFramesAreSplit)
{
    std::mt19937 random (11);
    const auto stages = randomStages (16, random);
    const auto input = randomFrames (512, random);

    auto wholeChain = chainOf (stages);
    auto whole = input;
    runChain (wholeChain, whole.data(), 512);

    for (int piece : { 1, 5, 32, 57 })
    {
        auto pieceChain = chainOf (stages);
        auto pieces = input;
        for (int start = 0; start < 512; start += piece)
            runChain (pieceChain, pieces.data() + 2 * start, std::min (piece, 512 - start));
        EXPECT_EQ (peakDifference (whole, pieces), 0.0) << "pieces of " << piece << " frames";
    }
}

TEST_P (ChainKernel, LeavesAChannelWithoutTheStageUntouched)
{
    std::mt19937 random (3);
    auto stages = randomStages (3, random);
    const auto input = randomFrames (40, random);
    StageChain chain;
    for (const auto& stage : stages)
        appendStage (chain, stage, true, false);
    auto frames = input;
    runChain (chain, frames.data(), 40);
    for (size_t i = 1; i < frames.size(); i += 2)
        ASSERT_EQ (frames[i], input[i]) << "right channel at frame " << i / 2;
    storeStageStates (chain, 0, stages[0], true, false);
    EXPECT_NE (stages[0].state1[0], 0.0) << "left states move";
}

INSTANTIATE_TEST_SUITE_P (Paths, ChainKernel, quirn::testing::everyKernelPath,
                          quirn::testing::kernelPathName);

TEST (ChainKernelDispatch, PrefersTheFusedPathWhereTheCpuHasIt)
{
    EXPECT_TRUE (kernelPathSupported (KernelPath::sse2));
    const auto expected = kernelPathSupported (KernelPath::avx512) ? KernelPath::avx512
                        : kernelPathSupported (KernelPath::avx2)   ? KernelPath::avx2
                                                                   : KernelPath::sse2;
    EXPECT_EQ (bestKernelPath(), expected);
    EXPECT_EQ (activeKernelPath(), bestKernelPath());
}

} // namespace

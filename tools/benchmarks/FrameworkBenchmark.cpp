#include "framework/processor/KalvoProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>

namespace
{
constexpr int blockSize = 512;

/** A product whose effect does nothing: what remains is the framework's own cost. */
class IdleProduct final : public kalvo::KalvoProcessor
{
public:
    IdleProduct() : KalvoProcessor ({}, "Bench", {}) {}
    void prepareEffect (double, int) override {}
    void processEffect (juce::AudioBuffer<float>&, const juce::AudioBuffer<float>*) override {}
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
};

void fillNoise (juce::AudioBuffer<float>& buffer)
{
    juce::Random random (1);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
}

/** Mean seconds of one call of f over a round of calls. */
template <typename Function>
double secondsPerCall (Function&& f)
{
    constexpr int calls = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        f();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() / calls;
}

/** The cost of a relative to b: the ratio of their least mean times over rounds that alternate
    between them, so that both meet the same machine and a round another process interrupted
    does not count. */
template <typename A, typename B>
double costRatio (A&& a, B&& b)
{
    constexpr int rounds = 25;
    auto bestA = std::numeric_limits<double>::max(), bestB = bestA;
    for (int round = 0; round < rounds; ++round)
    {
        bestA = std::min (bestA, secondsPerCall (a));
        bestB = std::min (bestB, secondsPerCall (b));
    }
    return bestA / bestB;
}

// A stereo 512-sample block with bypass, Delta and Match off and no analyzer open: the path a
// running plug-in takes. The counter ratio_to_copy compares it with copying the same block,
// both timed in the same run.
void BM_FrameworkProcessBlock (benchmark::State& state)
{
    IdleProduct product;
    product.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize), copy (2, blockSize);
    fillNoise (buffer);
    juce::MidiBuffer midi;

    const auto process = [&] { product.processBlock (buffer, midi); benchmark::DoNotOptimize (buffer.getWritePointer (0)); };
    const auto copyBlock = [&]
    {
        for (int ch = 0; ch < 2; ++ch)
            copy.copyFrom (ch, 0, buffer, ch, 0, blockSize);
        benchmark::DoNotOptimize (copy.getWritePointer (0));
        benchmark::ClobberMemory();
    };
    const auto ratio = costRatio (process, copyBlock);

    for (auto _ : state)
        process();
    state.counters["ratio_to_copy"] = ratio;
}

// The reference: copying the stereo block.
void BM_CopyStereoBlock (benchmark::State& state)
{
    juce::AudioBuffer<float> source (2, blockSize), destination (2, blockSize);
    fillNoise (source);
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            destination.copyFrom (ch, 0, source, ch, 0, blockSize);
        benchmark::DoNotOptimize (destination.getWritePointer (0));
        benchmark::ClobberMemory();
    }
}
}

BENCHMARK (BM_FrameworkProcessBlock);
BENCHMARK (BM_CopyStereoBlock);

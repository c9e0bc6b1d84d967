#include "framework/processor/KalvoProcessor.h"

#include "CostRatio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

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

/** A stereo block of noise whose channels begin offset floats past the start of a cache line,
    so that a run meets the same placement whatever the heap gives it. */
class PlacedBlock
{
public:
    explicit PlacedBlock (int offset)
    {
        const auto address = reinterpret_cast<std::uintptr_t> (storage.data());
        auto* line = storage.data() + ((lineBytes - address % lineBytes) % lineBytes) / sizeof (float);
        float* channels[] { line + offset, line + channelStride + offset };
        juce::Random random (1);
        for (auto* channel : channels)
            for (int i = 0; i < blockSize; ++i)
                channel[i] = random.nextFloat() * 2.0f - 1.0f;
        buffer.setDataToReferTo (channels, 2, blockSize);
    }

    juce::AudioBuffer<float> buffer;

private:
    static constexpr std::uintptr_t lineBytes = 64;
    static constexpr int channelStride = blockSize + 64;
    std::vector<float> storage = std::vector<float> (2 * channelStride + 64);
};

// A stereo 512-sample block with bypass, Delta and Match off and no analyzer open: the path a
// running plug-in takes. The counter ratio_to_copy compares it with copying the same block,
// both timed in the same run. The argument is where the block's channels begin: on a cache
// line, or one float past one (every wide access then straddles two lines).
void BM_FrameworkProcessBlock (benchmark::State& state)
{
    IdleProduct product;
    product.prepareToPlay (48000.0, blockSize);
    PlacedBlock block ((int) state.range (0)), copy ((int) state.range (0));
    auto& buffer = block.buffer;
    juce::MidiBuffer midi;

    const auto process = [&] { product.processBlock (buffer, midi); benchmark::DoNotOptimize (buffer.getWritePointer (0)); };
    const auto copyBlock = [&]
    {
        for (int ch = 0; ch < 2; ++ch)
            copy.buffer.copyFrom (ch, 0, buffer, ch, 0, blockSize);
        benchmark::DoNotOptimize (copy.buffer.getWritePointer (0));
        benchmark::ClobberMemory();
    };
    const auto ratio = quirn::benchmarks::costRatio (process, copyBlock);

    for (auto _ : state)
        process();
    state.counters["ratio_to_copy"] = ratio;
}

// The reference: copying the stereo block.
void BM_CopyStereoBlock (benchmark::State& state)
{
    PlacedBlock source ((int) state.range (0)), destination ((int) state.range (0));
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            destination.buffer.copyFrom (ch, 0, source.buffer, ch, 0, blockSize);
        benchmark::DoNotOptimize (destination.buffer.getWritePointer (0));
        benchmark::ClobberMemory();
    }
}
}

BENCHMARK (BM_FrameworkProcessBlock)->ArgName ("offset")->Arg (0)->Arg (1);
BENCHMARK (BM_CopyStereoBlock)->ArgName ("offset")->Arg (0)->Arg (1);

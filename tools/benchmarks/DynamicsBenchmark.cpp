#include "equalizer/engine/BandParameters.h"
#include "equalizer/engine/ParameterLayout.h"
#include "equalizer/engine/QuirnProcessor.h"

#include "MusicLikeNoise.h"

#include <benchmark/benchmark.h>

#include <time.h>

// Auto gain with an unchanged signature against the same sixteen static bells without it,
// at 48 kHz, stereo, 512-sample blocks. The dynamic bands are timed in the band-processing
// table, cases (e) and (f).
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int signalLength = 2 * 48000;

double threadSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1.0e-9;
}

void setParameter (quirn::QuirnProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// One processor with sixteen static bells and its signal position, fed block after block.
struct Case
{
    explicit Case (bool autoGain)
    {
        for (int slot = 0; slot < quirn::numBands; ++slot)
        {
            setParameter (processor, quirn::bandParameterId (slot, "on"), 1.0f);
            setParameter (processor, quirn::bandParameterId (slot, "gain"), slot % 2 == 0 ? 3.0f : -3.0f);
        }
        setParameter (processor, quirn::autoGainId, autoGain ? 1.0f : 0.0f);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void processBlock (const juce::AudioBuffer<float>& signal)
    {
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, signal, c, position, blockSize);
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0)[0]);
        position = (position + blockSize) % (signalLength - blockSize);
    }

    quirn::QuirnProcessor processor;
    juce::AudioBuffer<float> block { 2, blockSize };
    juce::MidiBuffer midi;
    int position = 0;
    double seconds = 0.0;
};

/** Times both in alternating rounds of the same run, in CPU time; reports CPU seconds per
    second of audio and the ratio (target: about 1, a steady signature costs nothing). */
void autoGainSteadyAgainstStaticBells (benchmark::State& state)
{
    constexpr int rounds = 20;
    const auto signal = quirn::benchmarks::makeMusicLikeNoise (signalLength, sampleRate);
    Case cases[] { Case (false), Case (true) };

    for (auto _ : state)
        for (auto& c : cases)
        {
            const double start = threadSeconds();
            for (int i = 0; i < rounds; ++i)
                c.processBlock (signal);
            c.seconds += threadSeconds() - start;
        }

    const double audioSeconds = double (state.iterations()) * rounds * blockSize / sampleRate;
    state.counters["a_static_cpu"] = cases[0].seconds / audioSeconds;
    state.counters["autoGainSteady_cpu"] = cases[1].seconds / audioSeconds;
    state.counters["autoGain_over_a"] = cases[1].seconds / cases[0].seconds;
}
} // namespace

BENCHMARK (autoGainSteadyAgainstStaticBells)->Unit (benchmark::kMillisecond);

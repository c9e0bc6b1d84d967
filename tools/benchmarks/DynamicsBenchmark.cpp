#include "equalizer/engine/BandParameters.h"
#include "equalizer/engine/ParameterLayout.h"
#include "equalizer/engine/QuirnProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <chrono>
#include <string>

// Sixteen bands at 48 kHz, stereo, 512-sample blocks, on pink noise whose level swings
// between about -40 and -6 dB four times a second, so that dynamic bands keep moving.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int signalLength = 2 * 48000;

enum class Setup
{
    staticBells,
    dynamicBells,
    dynamicShelves,
    staticBellsAutoGain
};

juce::AudioBuffer<float> makeMusicLikeNoise()
{
    juce::AudioBuffer<float> signal (2, signalLength);
    juce::Random random (42);
    for (int c = 0; c < 2; ++c)
    {
        float b0 = 0, b1 = 0, b2 = 0; // pink noise filter states
        auto* out = signal.getWritePointer (c);
        for (int n = 0; n < signalLength; ++n)
        {
            const float white = random.nextFloat() * 2.0f - 1.0f;
            b0 = 0.99765f * b0 + white * 0.0990460f;
            b1 = 0.96300f * b1 + white * 0.2965164f;
            b2 = 0.57000f * b2 + white * 1.0526913f;
            const float pink = (b0 + b1 + b2 + white * 0.1848f) * 0.2f;
            const double swing = 0.5 + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 4.0 * n / sampleRate);
            out[n] = pink * static_cast<float> (std::pow (10.0, (-40.0 + 34.0 * swing) / 20.0));
        }
    }
    return signal;
}

void setParameter (quirn::QuirnProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void configure (quirn::QuirnProcessor& processor, Setup setup)
{
    const bool dynamic = setup == Setup::dynamicBells || setup == Setup::dynamicShelves;
    for (int slot = 0; slot < quirn::numBands; ++slot)
    {
        const auto set = [&] (const char* suffix, float value)
        {
            setParameter (processor, quirn::bandParameterId (slot, suffix), value);
        };
        set ("on", 1.0f);
        set ("type", setup == Setup::dynamicShelves ? static_cast<float> (1 + slot % 2) : 0.0f); // Low/High Shelf
        set ("gain", slot % 2 == 0 ? 3.0f : -3.0f);
        set ("slope", 1.0f); // 12 dB/oct
        set ("dyn", dynamic ? -9.0f : 0.0f);
        set ("thr", -30.0f);
    }
    setParameter (processor, quirn::autoGainId, setup == Setup::staticBellsAutoGain ? 1.0f : 0.0f);
}

// One processor with its signal position, fed block after block.
struct Case
{
    explicit Case (Setup setup)
    {
        configure (processor, setup);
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

/** Times the static sixteen bells (a), sixteen dynamic bells (e), sixteen dynamic 12 dB/oct
    shelves (f) and the static bells with auto gain on and an unchanged signature in
    alternating rounds of the same run; reports CPU seconds per second of audio and the
    ratios to (a) (targets: e at most 3, f at most 4, auto gain about 1). */
void dynamicBandsAgainstStaticBells (benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int rounds = 20;

    const auto signal = makeMusicLikeNoise();
    Case cases[] { Case (Setup::staticBells), Case (Setup::dynamicBells), Case (Setup::dynamicShelves),
                   Case (Setup::staticBellsAutoGain) };

    for (auto _ : state)
        for (auto& c : cases)
        {
            const auto start = Clock::now();
            for (int i = 0; i < rounds; ++i)
                c.processBlock (signal);
            c.seconds += std::chrono::duration<double> (Clock::now() - start).count();
        }

    const double audioSeconds = double (state.iterations()) * rounds * blockSize / sampleRate;
    const char* names[] { "a_static", "e_dynamicBells", "f_dynamicShelves", "autoGainSteady" };
    for (int i = 0; i < 4; ++i)
        state.counters[std::string (names[i]) + "_cpu"] = cases[i].seconds / audioSeconds;
    state.counters["e_over_a"] = cases[1].seconds / cases[0].seconds;
    state.counters["f_over_a"] = cases[2].seconds / cases[0].seconds;
    state.counters["autoGain_over_a"] = cases[3].seconds / cases[0].seconds;
}
} // namespace

BENCHMARK (dynamicBandsAgainstStaticBells)->Unit (benchmark::kMillisecond);

// Band processing at 48 kHz, stereo, 512-sample blocks, with one table of every case.
#include "equalizer/engine/BiquadCascade.h"
#include "equalizer/engine/ChainKernels.h"
#include "equalizer/engine/BandDesign.h"
#include "equalizer/engine/QuirnProcessor.h"

#include "framework/processor/KalvoProcessor.h"

#include "CostRatio.h"
#include "MusicLikeNoise.h"

#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace
{
using namespace quirn;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int signalLength = 2 * 48000;

// ns per stereo frame of every case run so far, by case name.
std::map<std::string, double>& results()
{
    static std::map<std::string, double> measured;
    return measured;
}

double threadSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1.0e-9;
}

// Times the benchmark loop in CPU time and records ns per stereo frame under name.
template <typename Body>
void timeBlocks (benchmark::State& state, const std::string& name, Body&& body)
{
    const double start = threadSeconds();
    for (auto _ : state)
        body();
    const double frames = static_cast<double> (state.iterations()) * blockSize;
    results()[name] = (threadSeconds() - start) * 1.0e9 / frames;
    state.counters["ns/frame"] = results()[name];
}

// The framework's own path around an effect that does nothing.
class FrameworkOnly final : public kalvo::KalvoProcessor
{
public:
    FrameworkOnly() : KalvoProcessor ({}, "Bench", {}) {}
    void prepareEffect (double, int) override {}
    void processEffect (juce::AudioBuffer<float>&, const juce::AudioBuffer<float>*) override {}
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
};

// The input of every case: two seconds of music-like noise, fed block after block.
const juce::AudioBuffer<float>& inputSignal()
{
    static const auto signal = benchmarks::makeMusicLikeNoise (signalLength, sampleRate);
    return signal;
}

// Copies the next block of the input signal into buffer.
void nextBlock (juce::AudioBuffer<float>& buffer, int& position)
{
    for (int c = 0; c < 2; ++c)
        buffer.copyFrom (c, 0, inputSignal(), c, position, blockSize);
    position = (position + blockSize) % (signalLength - blockSize);
}

// Sets a parameter as host automation reaches the audio thread: the value alone, without
// the message-thread work that an edit from the editor would cause.
void setValue (juce::RangedAudioParameter* parameter, float value)
{
    parameter->setValue (parameter->convertTo0to1 (value));
}

enum class Case
{
    staticBells,
    steepCuts,
    gliding,
    noBands,
    fading,
    dynamicBells,
    dynamicShelves,
    midSideBells,
    switching
};

void configure (QuirnProcessor& processor, Case what)
{
    for (int i = 0; i < numBands; ++i)
    {
        auto& p = processor.bandParameters[static_cast<size_t> (i)];
        const float frequency = 40.0f * std::pow (400.0f, static_cast<float> (i) / 15.0f);
        setValue (p.on, what == Case::noBands ? 0.0f : 1.0f);
        setValue (p.freq, frequency);
        if (what == Case::steepCuts)
        {
            setValue (p.type, i % 2 == 0 ? 3.0f : 4.0f);
            setValue (p.freq, i % 2 == 0 ? 20.0f + static_cast<float> (i) : 18000.0f + 100.0f * static_cast<float> (i));
            setValue (p.slope, 8.0f);
        }
        else
        {
            setValue (p.gain, (i % 2 == 0 ? 3.0f : -3.0f));
        }
        if (what == Case::midSideBells)
            setValue (p.stereo, i % 2 == 0 ? 3.0f : 4.0f);
        if (what == Case::dynamicBells || what == Case::dynamicShelves)
        {
            // Low and High Shelves in turn, 12 dB/oct, or bells; the range moves each design.
            setValue (p.type, what == Case::dynamicShelves ? static_cast<float> (1 + i % 2) : 0.0f);
            setValue (p.dyn, -9.0f);
            setValue (p.thr, -30.0f);
        }
    }
}

// Every band's frequency, gain and Q for each block of one cycle of automation, worked out
// before the timing starts: the case times the processor, not the making of the curves.
class AutomationCycle
{
public:
    AutomationCycle()
    {
        for (int block = 0; block < blocks; ++block)
            for (int i = 0; i < numBands; ++i)
            {
                const float phase = static_cast<float> (block) * 0.05f + static_cast<float> (i);
                const float frequency = 40.0f * std::pow (400.0f, static_cast<float> (i) / 15.0f);
                values[block][i] = { frequency * (1.0f + 0.3f * std::sin (phase)), 6.0f * std::sin (phase * 1.3f),
                                     1.0f + 0.5f * std::sin (phase * 0.7f) };
            }
    }

    // Moves every band's frequency, gain and Q a little, so that none settles.
    void automate (QuirnProcessor& processor, int block) const
    {
        const auto& settings = values[block % blocks];
        for (int i = 0; i < numBands; ++i)
        {
            auto& p = processor.bandParameters[static_cast<size_t> (i)];
            setValue (p.freq, settings[i].frequency);
            setValue (p.gain, settings[i].gain);
            setValue (p.q, settings[i].q);
        }
    }

private:
    struct Settings
    {
        float frequency, gain, q;
    };
    static constexpr int blocks = 256;
    Settings values[blocks][numBands];
};

// Changes half the bands' type (Bell and Low Shelf in turn) and the other half's placement
// (Stereo and Left in turn), so that crossfades of both kinds keep running.
void switchTypeAndPlacement (QuirnProcessor& processor, int round)
{
    for (int i = 0; i < numBands; ++i)
    {
        auto& p = processor.bandParameters[static_cast<size_t> (i)];
        setValue (i % 2 == 0 ? p.type : p.stereo, round % 2 == 0 ? 0.0f : 1.0f);
    }
}

// One case's processor with its input and automation, run a block at a time.
class CaseRun
{
public:
    explicit CaseRun (Case c) : what (c)
    {
        processor->prepareToPlay (sampleRate, blockSize);
        configure (*processor, what);
    }

    void runBlock()
    {
        if (what == Case::gliding)
            automation->automate (*processor, block);
        if (what == Case::fading && block % 8 == 0)
            for (auto& p : processor->bandParameters)
                setValue (p.on, (block / 8) % 2 == 0 ? 0.0f : 1.0f);
        if (what == Case::switching && block % 8 == 0)
            switchTypeAndPlacement (*processor, block / 8);
        nextBlock (buffer, position);
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        ++block;
    }

private:
    Case what;
    std::unique_ptr<QuirnProcessor> processor = std::make_unique<QuirnProcessor>();
    std::unique_ptr<AutomationCycle> automation = std::make_unique<AutomationCycle>();
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
    int block = 0, position = 0;
};

void runProcessor (benchmark::State& state, Case what, KernelPath path, const std::string& name)
{
    useKernelPath (path);
    CaseRun run (what);
    timeBlocks (state, name, [&] { run.runBlock(); });
    useKernelPath (bestKernelPath());
}

// The ratios to (a) that must hold, each from alternating rounds of the case and (a) (see
// costRatio): timed apart, the machine's drift between the two runs would move them.
void runRatiosToStaticBells (benchmark::State& state)
{
    const std::pair<const char*, Case> cases[] {
        { "b/a", Case::steepCuts }, { "c/a", Case::gliding }, { "e/a", Case::dynamicBells }, { "f/a", Case::dynamicShelves }
    };
    for (auto _ : state)
        for (const auto& [key, what] : cases)
        {
            CaseRun staticBells (Case::staticBells), other (what);
            results()[key] = benchmarks::costRatio ([&] { other.runBlock(); }, [&] { staticBells.runBlock(); });
            state.counters[key] = results()[key];
        }
}

// The plain way: sixteen one-section bells per channel, TDF-II, one sample at a time.
void runReference (benchmark::State& state)
{
    CascadeStage stages[numBands];
    for (int i = 0; i < numBands; ++i)
    {
        const float frequency = 40.0f * std::pow (400.0f, static_cast<float> (i) / 15.0f);
        stages[i].coefficients = designBand (0, frequency, i % 2 == 0 ? 3.0f : -3.0f, 1.0f, 1, 0, sampleRate).sections[0];
    }
    juce::AudioBuffer<float> buffer (2, blockSize);
    int position = 0;
    timeBlocks (state, "r", [&]
    {
        nextBlock (buffer, position);
        for (int c = 0; c < 2; ++c)
        {
            float* samples = buffer.getWritePointer (c);
            for (int j = 0; j < blockSize; ++j)
                for (auto& stage : stages)
                    samples[j] = runStage (stage, c, samples[j]);
        }
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    });
}

void runFrameworkOnly (benchmark::State& state)
{
    FrameworkOnly processor;
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int position = 0;
    timeBlocks (state, "framework", [&]
    {
        nextBlock (buffer, position);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    });
}

// (d) against the framework path alone in alternating rounds (see costRatio): the two cost
// nearly the same, so timed one after the other the machine's drift between them would decide.
void runNoBandAgainstFramework (benchmark::State& state)
{
    auto product = std::make_unique<QuirnProcessor>();
    product->prepareToPlay (sampleRate, blockSize);
    configure (*product, Case::noBands);
    FrameworkOnly framework;
    framework.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> productBuffer (2, blockSize), frameworkBuffer (2, blockSize);
    juce::MidiBuffer midi;
    int productPosition = 0, frameworkPosition = 0;
    const auto runBlock = [&midi] (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, int& position)
    {
        nextBlock (buffer, position);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    };
    double ratio = 0.0;
    for (auto _ : state)
        ratio = benchmarks::costRatio ([&] { runBlock (*product, productBuffer, productPosition); },
                                       [&] { runBlock (framework, frameworkBuffer, frameworkPosition); });
    results()["d/framework"] = ratio;
    state.counters["ratio"] = ratio;
}

const char* pathName (KernelPath path)
{
    return path == KernelPath::avx512 ? "avx512" : path == KernelPath::avx2 ? "avx2" : "sse2";
}

// One screen: every case, its share of one core and the ratios that must hold.
void printTable (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::ClobberMemory();
    auto& r = results();
    const auto at = [&r] (const std::string& name) { return r.count (name) != 0 ? r[name] : std::nan (""); };
    const double framePeriodNs = 1.0e9 / sampleRate;
    std::printf ("\nBand processing, 48 kHz stereo, %d-sample blocks, kernel path %s\n", blockSize,
                 pathName (bestKernelPath()));
    std::printf ("%-44s %12s %12s\n", "case", "ns/frame", "core %");
    const std::pair<const char*, const char*> rows[] {
        { "r", "(r) plain TDF-II loop, 16 bells" },
        { "a", "(a) 16 static 12 dB/oct bells" },
        { "a-avx2", "(a) same, AVX2 path" },
        { "a-sse2", "(a) same, SSE2 baseline path" },
        { "b", "(b) 16 static 96 dB/oct cuts (128 stages)" },
        { "c", "(c) 16 bells gliding (automation)" },
        { "g", "(g) 16 bells fading on and off" },
        { "e", "(e) 16 dynamic bells" },
        { "f", "(f) 16 dynamic 12 dB/oct shelves" },
        { "m", "(m) 16 static Mid/Side bells" },
        { "x", "(x) 16 bells changing type or placement" },
        { "d", "(d) no band on" },
        { "framework", "framework path alone" },
    };
    for (const auto& [key, label] : rows)
        std::printf ("%-44s %12.2f %12.4f\n", label, at (key), 100.0 * at (key) / framePeriodNs);
    std::printf ("(a)/(r) %.3f   (b)/(a) %.2f   (d)/framework %.2f (alternating rounds)\n", at ("a") / at ("r"),
                 at ("b") / at ("a"), at ("d/framework"));
    std::printf ("(c)/(a) %.2f   (g)/(a) %.2f   (e)/(a) %.2f   (f)/(a) %.2f\n", at ("c") / at ("a"),
                 at ("g") / at ("a"), at ("e") / at ("a"), at ("f") / at ("a"));
    std::printf ("(m)/(a) %.2f   (x)/(a) %.2f\n", at ("m") / at ("a"), at ("x") / at ("a"));
    std::printf ("alternating rounds: (b)/(a) %.2f   (c)/(a) %.2f   (e)/(a) %.2f   (f)/(a) %.2f\n\n", at ("b/a"),
                 at ("c/a"), at ("e/a"), at ("f/a"));
}
} // namespace

BENCHMARK (runReference)->Name ("BandProcessing/r_reference")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (runProcessor, a, Case::staticBells, bestKernelPath(), "a")->Name ("BandProcessing/a_static_bells");
BENCHMARK_CAPTURE (runProcessor, a_avx2, Case::staticBells, KernelPath::avx2, "a-avx2")->Name ("BandProcessing/a_static_bells_avx2");
BENCHMARK_CAPTURE (runProcessor, a_sse2, Case::staticBells, KernelPath::sse2, "a-sse2")->Name ("BandProcessing/a_static_bells_sse2");
BENCHMARK_CAPTURE (runProcessor, b, Case::steepCuts, bestKernelPath(), "b")->Name ("BandProcessing/b_steep_cuts");
BENCHMARK_CAPTURE (runProcessor, c, Case::gliding, bestKernelPath(), "c")->Name ("BandProcessing/c_gliding_bells");
BENCHMARK_CAPTURE (runProcessor, g, Case::fading, bestKernelPath(), "g")->Name ("BandProcessing/g_fading_bells");
BENCHMARK_CAPTURE (runProcessor, e, Case::dynamicBells, bestKernelPath(), "e")->Name ("BandProcessing/e_dynamic_bells");
BENCHMARK_CAPTURE (runProcessor, f, Case::dynamicShelves, bestKernelPath(), "f")->Name ("BandProcessing/f_dynamic_shelves");
BENCHMARK_CAPTURE (runProcessor, m, Case::midSideBells, bestKernelPath(), "m")->Name ("BandProcessing/m_mid_side_bells");
BENCHMARK_CAPTURE (runProcessor, x, Case::switching, bestKernelPath(), "x")->Name ("BandProcessing/x_switching_bells");
BENCHMARK_CAPTURE (runProcessor, d, Case::noBands, bestKernelPath(), "d")->Name ("BandProcessing/d_no_band");
BENCHMARK (runFrameworkOnly)->Name ("BandProcessing/framework_only");
BENCHMARK (runNoBandAgainstFramework)->Name ("BandProcessing/d_against_framework")->Iterations (1);
BENCHMARK (runRatiosToStaticBells)->Name ("BandProcessing/ratios_to_a")->Iterations (1);
BENCHMARK (printTable)->Name ("BandProcessing/zz_table")->Iterations (1);

#include <benchmark/benchmark.h>

#include "equalizer/engine/BandDesign.h"
#include "equalizer/engine/BellBatch.h"
#include "equalizer/engine/ChainKernels.h"
#include "equalizer/engine/FilterSettings.h"
#include "equalizer/engine/ShelfBatch.h"

#include <chrono>
#include <cmath>

namespace
{
using namespace quirn;

constexpr double sampleRate = 48000.0;
constexpr int subBlock = 32;

/** Eight sections of double state run in transposed direct form II, the signal between
    sections in single precision: the cost a band design is weighed against. */
class ReferenceCascade
{
public:
    explicit ReferenceCascade (const CoefficientSet& design) : set (design) {}

    void process (float* const* channels, int numSamples) noexcept
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < numSamples; ++n)
            {
                auto sample = channels[ch][n];
                for (int k = 0; k < set.count; ++k)
                {
                    const auto& c = set.sections[k];
                    auto& s = state[ch][k];
                    const auto x = double (sample);
                    const auto y = c.b0 * x + s[0];
                    s[0] = c.b1 * x - c.a1 * y + s[1];
                    s[1] = c.b2 * x - c.a2 * y;
                    sample = float (y);
                }
                channels[ch][n] = sample;
            }
    }

private:
    CoefficientSet set;
    double state[2][CoefficientSet::maxSections][2] {};
};

CoefficientSet eightSections()
{
    return designBand (FilterType::highCut, 12000.0f, 0.0f, 0.7071f, 8, 0, sampleRate);
}

/** The most expensive design: a 12 dB/oct shelf below the blend region, which designs the
    matched shelf, the cookbook shelf and their comparison on the grid. */
CoefficientSet worstDesign (float frequency)
{
    return designBand (FilterType::lowShelf, frequency, 6.0f, 0.7071f, 1, 0, sampleRate);
}

void processSubBlock (ReferenceCascade& cascade, float (&buffer)[2][subBlock])
{
    float* channels[] { buffer[0], buffer[1] };
    cascade.process (channels, subBlock);
    benchmark::DoNotOptimize (buffer);
}

void fillNoise (float (&buffer)[2][subBlock])
{
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < subBlock; ++n)
            buffer[ch][n] = float (std::sin (0.37 * (n + 1) * (ch + 1))) * 0.25f;
}

void cascadeOf32StereoSamples (benchmark::State& state)
{
    ReferenceCascade cascade (eightSections());
    float buffer[2][subBlock];
    fillNoise (buffer);

    for (auto _ : state)
        processSubBlock (cascade, buffer);
}
BENCHMARK (cascadeOf32StereoSamples);

void designBandOfType (benchmark::State& state)
{
    const auto type = int (state.range (0));
    const auto slope = int (state.range (1));
    const auto bellSlope = int (state.range (2));
    auto frequency = 1000.0f;

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (designBand (type, frequency, 6.0f, 0.7071f, slope, bellSlope, sampleRate));
        frequency = frequency < 1100.0f ? frequency + 0.5f : 1000.0f;   // a gliding setting
    }
}
BENCHMARK (designBandOfType)
    ->ArgNames ({ "type", "slope", "bslope" })
    ->Args ({ FilterType::bell, 1, 0 })
    ->Args ({ FilterType::bell, 1, 1 })
    ->Args ({ FilterType::bell, 1, 2 })
    ->Args ({ FilterType::bell, 1, 4 })
    ->Args ({ FilterType::lowShelf, 0, 0 })
    ->Args ({ FilterType::lowShelf, 1, 0 })
    ->Args ({ FilterType::highShelf, 1, 0 })
    ->Args ({ FilterType::lowShelf, 3, 0 })
    ->Args ({ FilterType::highShelf, 8, 0 })
    ->Args ({ FilterType::lowCut, 0, 0 })
    ->Args ({ FilterType::lowCut, 1, 0 })
    ->Args ({ FilterType::lowCut, 3, 0 })
    ->Args ({ FilterType::highCut, 8, 0 })
    ->Args ({ FilterType::notch, 1, 0 })
    ->Args ({ FilterType::bandPass, 1, 0 })
    ->Args ({ FilterType::tiltShelf, 1, 0 });

/** A 12 dB/oct shelf gliding through its blend region (0.27 to 0.30 fs), where the matched and
    the cookbook shelf are both designed and mixed. */
void designShelfInBlendRegion (benchmark::State& state)
{
    auto frequency = float (0.27 * sampleRate);

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (designBand (FilterType::highShelf, frequency, 6.0f, 0.7071f, 1, 0, sampleRate));
        frequency = frequency < float (0.3 * sampleRate) ? frequency + 1.0f : float (0.27 * sampleRate);
    }
}
BENCHMARK (designShelfInBlendRegion);

/** Sixteen 12 dB/oct bells over 64 grid cells of automation, which redesigns every one of them
    in every cell. */
struct GlidingBells
{
    static constexpr int cells = 64;
    BellSettings settings[cells][16];

    GlidingBells()
    {
        for (int cell = 0; cell < cells; ++cell)
            for (int i = 0; i < 16; ++i)
            {
                const auto phase = 0.05f * float (cell) + float (i);
                settings[cell][i] = { 40.0f * std::pow (400.0f, float (i) / 15.0f) * (1.0f + 0.3f * std::sin (phase)),
                                      6.0f * std::sin (1.3f * phase), 1.0f + 0.5f * std::sin (0.7f * phase) };
            }
    }
};

void sixteenBellsOneByOne (benchmark::State& state)
{
    const GlidingBells bells;
    int cell = 0;
    for (auto _ : state)
    {
        for (const auto& bell : bells.settings[cell])
            benchmark::DoNotOptimize (designBand (FilterType::bell, bell.frequency, bell.gainDb, bell.q, 1, 0, sampleRate));
        cell = (cell + 1) % GlidingBells::cells;
    }
}
BENCHMARK (sixteenBellsOneByOne);

/** Designs cell after cell of a batch on the kernel path of the benchmark's argument (skipped
    on a CPU without it), then returns to the best path. */
template <typename DesignCell>
void designCellsOnKernelPath (benchmark::State& state, int cells, const DesignCell& designCell)
{
    const auto path = KernelPath (state.range (0));
    if (! kernelPathSupported (path))
    {
        state.SkipWithError ("this CPU lacks the instruction set");
        return;
    }
    useKernelPath (path);
    int cell = 0;
    for (auto _ : state)
    {
        designCell (cell);
        cell = (cell + 1) % cells;
    }
    useKernelPath (bestKernelPath());
}

/** The same sixteen designs in one batch, on each kernel path. */
void sixteenBellsInOneBatch (benchmark::State& state)
{
    const GlidingBells bells;
    BiquadSection sections[16];
    designCellsOnKernelPath (state, GlidingBells::cells, [&] (int cell) {
        designTwelveDbBells (bells.settings[cell], 16, sampleRate, sections);
        benchmark::DoNotOptimize (sections);
    });
}
BENCHMARK (sixteenBellsInOneBatch)
    ->ArgName ("path")
    ->Arg (int (KernelPath::sse2))
    ->Arg (int (KernelPath::avx2))
    ->Arg (int (KernelPath::avx512));

/** Sixteen 12 dB/oct shelves, low and high alternating, over 64 grid cells of automation,
    each redesigned in every cell; the upper ones glide through the blend region. */
struct GlidingShelves
{
    static constexpr int cells = 64;
    ShelfSettings settings[cells][16];

    GlidingShelves()
    {
        const GlidingBells bells;
        for (int cell = 0; cell < cells; ++cell)
            for (int i = 0; i < 16; ++i)
            {
                const auto& bell = bells.settings[cell][i];
                settings[cell][i] = { i % 2 == 0, 1.8f * bell.frequency, bell.gainDb, 0.7071f * bell.q };
            }
    }
};

void sixteenShelvesOneByOne (benchmark::State& state)
{
    const GlidingShelves shelves;
    int cell = 0;
    for (auto _ : state)
    {
        for (const auto& s : shelves.settings[cell])
            benchmark::DoNotOptimize (designBand (s.lowShelf ? FilterType::lowShelf : FilterType::highShelf, s.frequency,
                                                  s.gainDb, s.q, 1, 0, sampleRate));
        cell = (cell + 1) % GlidingShelves::cells;
    }
}
BENCHMARK (sixteenShelvesOneByOne);

/** The same sixteen designs in one batch, on each kernel path. */
void sixteenShelvesInOneBatch (benchmark::State& state)
{
    const GlidingShelves shelves;
    BiquadSection sections[16];
    designCellsOnKernelPath (state, GlidingShelves::cells, [&] (int cell) {
        designTwelveDbShelves (shelves.settings[cell], 16, sampleRate, sections);
        benchmark::DoNotOptimize (sections);
    });
}
BENCHMARK (sixteenShelvesInOneBatch)
    ->ArgName ("path")
    ->Arg (int (KernelPath::sse2))
    ->Arg (int (KernelPath::avx2))
    ->Arg (int (KernelPath::avx512));

/** Times the worst design and the sub-block in alternating rounds of the same run and reports
    their ratio (target: at most 4). */
void worstDesignAgainstSubBlock (benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int rounds = 2000;

    ReferenceCascade cascade (eightSections());
    float buffer[2][subBlock];
    fillNoise (buffer);
    double designSeconds = 0.0, processSeconds = 0.0;
    auto frequency = 1000.0f;

    for (auto _ : state)
    {
        const auto start = Clock::now();
        for (int i = 0; i < rounds; ++i)
        {
            benchmark::DoNotOptimize (worstDesign (frequency));
            frequency = frequency < 1100.0f ? frequency + 0.5f : 1000.0f;
        }
        const auto designed = Clock::now();
        for (int i = 0; i < rounds; ++i)
            processSubBlock (cascade, buffer);
        const auto processed = Clock::now();

        designSeconds += std::chrono::duration<double> (designed - start).count();
        processSeconds += std::chrono::duration<double> (processed - designed).count();
    }

    const auto designs = double (state.iterations()) * rounds;
    state.counters["design_ns"] = 1e9 * designSeconds / designs;
    state.counters["subblock_ns"] = 1e9 * processSeconds / designs;
    state.counters["ratio"] = designSeconds / processSeconds;
}
BENCHMARK (worstDesignAgainstSubBlock)->Unit (benchmark::kMillisecond);

} // namespace

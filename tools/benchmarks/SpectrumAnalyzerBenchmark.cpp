#include "framework/interface/SpectrumAnalyzer.h"
#include "framework/interface/Theme.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
using namespace kalvo;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 800; // one 60 Hz frame at 48 kHz

// A stereo block of a chord, pushed into a FIFO the way the processor does.
juce::AudioBuffer<float> makeBlock()
{
    juce::AudioBuffer<float> block (2, blockSize);
    for (int i = 0; i < blockSize; ++i)
    {
        const auto t = (double) i / sampleRate;
        const auto sample = (float) (0.3 * std::sin (2.0 * M_PI * 220.0 * t) + 0.2 * std::sin (2.0 * M_PI * 3300.0 * t));
        block.setSample (0, i, sample);
        block.setSample (1, i, sample);
    }
    return block;
}

// An analyzer 800 px wide on both feeds, warmed up so that every buffer exists.
struct Rig
{
    Rig()
    {
        pre.setSampleRate (sampleRate);
        post.setSampleRate (sampleRate);
        analyzer.setBounds (0, 0, 800, 300);
        for (int i = 0; i < 30; ++i)
            frame();
    }

    void frame()
    {
        pre.push (block);
        post.push (block);
        analyzer.advanceFrame (1.0f / 60.0f);
    }

    AnalyzerFifo pre, post;
    SpectrumAnalyzer analyzer { &pre, &post };
    juce::AudioBuffer<float> block = makeBlock();
};

// One frame's analysis of both feeds: two FFTs and 400 display points each. A 60 Hz frame lasts 16.7 ms.
void analyzerFrame (benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
        rig.frame();
}
BENCHMARK (analyzerFrame)->Unit (benchmark::kMicrosecond);

// Frames after the signal stopped: once the feeds have fallen silent there is nothing to do.
void analyzerSilentFrame (benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
        rig.analyzer.advanceFrame (1.0f / 60.0f);
}
BENCHMARK (analyzerSilentFrame)->Unit (benchmark::kMicrosecond);

// Painting both feeds and the peak hold at scale 2, with and without the analyzer's own grid.
void analyzerPaint (benchmark::State& state, bool showGrid)
{
    Accent accent;
    applySkin (productSkin, accent);
    Rig rig;
    rig.analyzer.showGrid = showGrid;
    rig.analyzer.setPlotHovered (true);
    rig.frame();
    juce::Image target (juce::Image::ARGB, 1600, 600, true);
    for (auto _ : state)
    {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        rig.analyzer.paintEntireComponent (g, false);
    }
}
BENCHMARK_CAPTURE (analyzerPaint, withGrid, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (analyzerPaint, curvesOnly, false)->Unit (benchmark::kMillisecond);
}

#include "framework/interface/CardRenderer.h"
#include "framework/interface/KnobFace.h"
#include "framework/interface/PanelCard.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace kalvo::vesk;

// A stale card: the full render of a band-panel-sized card at scale 2.
void renderStaleCard (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (renderCardImage ({ 320, 240 }, 2.0f, Finish::Purple, 11, { 96.0f, 6.4f }, 18.0f));
}
BENCHMARK (renderStaleCard)->Unit (benchmark::kMillisecond);

// A cached card: what every repaint costs once the card is rendered.
void drawCachedCard (benchmark::State& state)
{
    juce::Component panel;
    panel.setSize (400, 300);
    PanelCardCache cache;
    juce::Image target (juce::Image::ARGB, 800, 600, true);
    for (auto _ : state)
    {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        drawCard (cache, g, panel, { 40, 30, 320, 240 }, Finish::Purple, 11);
    }
}
BENCHMARK (drawCachedCard)->Unit (benchmark::kMicrosecond);

// One animated knob frame at scale 2 with its shadow from the cache.
void drawKnobFrame (benchmark::State& state)
{
    juce::Image target (juce::Image::ARGB, 160, 160, true);
    float value = 0.0f;
    for (auto _ : state)
    {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        drawProductKnob (g, { 40.0f, 38.0f }, 24.0f, value, true, 0.0f);
        value = value > 1.0f ? 0.0f : value + 0.01f;
    }
}
BENCHMARK (drawKnobFrame)->Unit (benchmark::kMicrosecond);
}

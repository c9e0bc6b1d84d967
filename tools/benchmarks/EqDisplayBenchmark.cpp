#include "equalizer/editor/EqDisplay.h"
#include "equalizer/editor/ParameterEdits.h"
#include "equalizer/engine/FilterSettings.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace quirn;

// A display of 800 x 400 with all sixteen bands on: bells, shelves, cuts and a tilt, some near Nyquist.
struct DisplayRig
{
    DisplayRig()
    {
        constexpr int types[] { FilterType::lowCut,   FilterType::lowShelf, FilterType::bell, FilterType::bell,
                                FilterType::notch,    FilterType::bell,     FilterType::bandPass, FilterType::bell,
                                FilterType::tiltShelf, FilterType::bell,    FilterType::bell, FilterType::highShelf,
                                FilterType::bell,     FilterType::bell,     FilterType::highShelf, FilterType::highCut };
        for (int b = 0; b < numBands; ++b)
        {
            auto& p = processor.bandParameters[(size_t) b];
            setRealValue (*p.type, (float) types[b]);
            setRealValue (*p.freq, 30.0f * std::pow (2.0f, (float) b * 0.65f));
            setRealValue (*p.gain, (float) ((b % 5) - 2) * 2.5f);
            setRealValue (*p.slope, (float) (b % 4));
            setRealValue (*p.on, 1.0f);
        }
        display.setBounds (0, 0, 800, 400);
        frame();
    }

    void frame()
    {
        time += 1.0 / 60.0;
        display.onVBlank (time);
    }

    QuirnProcessor processor;
    EqDisplay display { processor };
    juce::Image canvas { juce::Image::ARGB, 800, 400, true };
    double time = 1.0;
};

// A frame after a parameter moved: every curve is designed and evaluated again (400 columns x 16 bands).
void displayFrameAfterChange (benchmark::State& state)
{
    DisplayRig rig;
    auto& gain = *rig.processor.bandParameters[3].gain;
    float value = 1.0f;
    for (auto _ : state)
    {
        setRealValue (gain, value = -value);
        rig.frame();
    }
}
BENCHMARK (displayFrameAfterChange)->Unit (benchmark::kMicrosecond);

// A frame while nothing changes: the snapshot comparison alone.
void displayFrameSteady (benchmark::State& state)
{
    DisplayRig rig;
    for (auto _ : state)
        rig.frame();
}
BENCHMARK (displayFrameSteady)->Unit (benchmark::kMicrosecond);

// A repaint of the whole display while nothing changes: the grid and curve layers come from their caches.
void displayPaintCached (benchmark::State& state)
{
    DisplayRig rig;
    for (auto _ : state)
    {
        juce::Graphics g (rig.canvas);
        rig.display.paintEntireComponent (g, true);
    }
}
BENCHMARK (displayPaintCached)->Unit (benchmark::kMicrosecond);

// A repaint after every curve changed: the curve layer is drawn directly.
void displayPaintAfterChange (benchmark::State& state)
{
    DisplayRig rig;
    auto& gain = *rig.processor.bandParameters[3].gain;
    float value = 1.0f;
    for (auto _ : state)
    {
        state.PauseTiming();
        setRealValue (gain, value = -value);
        rig.frame();
        state.ResumeTiming();
        juce::Graphics g (rig.canvas);
        rig.display.paintEntireComponent (g, true);
    }
}
BENCHMARK (displayPaintAfterChange)->Unit (benchmark::kMicrosecond);
}

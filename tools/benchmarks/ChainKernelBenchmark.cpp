// The stage chain kernels alone: sixteen stages over 512 frames, in one run or in grid
// cells of 32 frames, steady, gliding and gliding with every stage tapped, and gliding cell
// by cell in one run.
#include "equalizer/engine/ChainKernels.h"
#include "equalizer/engine/DetectorBank.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace quirn;

constexpr int stageCount = 16;
constexpr int frameCount = 512;
// Each benchmark iteration covers 512 / 32 = 16 grid cells, so cellLength must divide frameCount
// evenly for the cell loops and the glide table to line up.
constexpr int cellLength = 32;

enum ChainCase
{
    steadyWhole,
    steadyCells,
    glidingCells,
    tappedCells,
    glidingOverCells
};

// A resonant section at the angle, its poles at radius 0.99.
BiquadSection sectionAt (double angle)
{
    // Coefficients b0, b1, b2, a1, a2: a2 = 0.9801 = 0.99² and a1 = -2·0.99·cos(angle) put the
    // poles at radius 0.99. b2 = 0.9 puts the zeros at radius about 0.949, so each section is a
    // strong resonance.
    return { 1.0, -1.9 * std::cos (angle), 0.9, -1.98 * std::cos (angle), 0.9801 };
}

void runChainCase (benchmark::State& state, KernelPath path, ChainCase what)
{
    // Returns before useKernelPath, so an unsupported path leaves the active path untouched.
    if (! kernelPathSupported (path))
    {
        state.SkipWithError ("this CPU lacks the instruction set");
        return;
    }
    useKernelPath (path);
    StageChain chain;
    // Static storage keeps this array off the stack. The tapped case writes into it.
    alignas (64) static float taps[DetectorBank::maxFrames][DetectorBank::frameStride];
    // Interleaved stereo: frame j holds the same sine in slots 2j and 2j+1.
    std::vector<float> frames (2 * frameCount);
    for (int j = 0; j < frameCount; ++j)
        frames[2 * static_cast<size_t> (j)] = frames[2 * static_cast<size_t> (j) + 1] = std::sin (0.01f * static_cast<float> (j));
    // Gives one run of 512 frames per iteration for steadyWhole and glidingOverCells. The other
    // cases run 16 cells of 32 frames.
    const int piece = what == steadyWhole || what == glidingOverCells ? frameCount : cellLength;
    auto glides = std::make_unique<CellGlides>();
    beginCellGlides (*glides, frameCount / cellLength, stageCount);
    CascadeStage stages[stageCount];
    BiquadSection targets[stageCount];
    for (int k = 0; k < stageCount; ++k)
    {
        // Each target sits 0.001 rad above its stage's angle, so a glide moves every stage only
        // slightly. The stage angles run from 0.01 to 1.51 rad.
        stages[k].coefficients = sectionAt (0.01 + 0.1 * k);
        targets[k] = sectionAt (0.011 + 0.1 * k);
    }
    for (auto _ : state)
    {
        for (int start = 0; start < frameCount; start += piece)
        {
            // The chain is rebuilt before every piece, so its setup cost is timed along with the
            // filtering.
            chain.count = 0;
            setRampPosition (chain, 0, cellLength);
            for (int k = 0; k < stageCount; ++k)
            {
                if (what == glidingCells || what == tappedCells)
                    appendGlidingStage (chain, stages[k], stages[k].coefficients, targets[k], true, true);
                else
                    appendStage (chain, stages[k], true, true);
                if (what == tappedCells)
                    tapLastStage (chain, &taps[0][2 * k], DetectorBank::frameStride);
                // All 16 cells get a glide for every stage, which makes 256 calls per iteration,
                // all inside the timed loop.
                if (what == glidingOverCells)
                    for (int cell = 0; cell < frameCount / cellLength; ++cell)
                        setCellGlide (*glides, cell, k, stages[k].coefficients, targets[k], true, true);
            }
            if (what == glidingOverCells)
                glideByCells (chain, *glides, cellLength);
            // Frames are interleaved, so the start offset is doubled.
            runChain (chain, frames.data() + 2 * start, piece);
        }
        benchmark::DoNotOptimize (frames.data());
        benchmark::DoNotOptimize (&taps[0][0]);
    }
    // Inverting the iteration-invariant rate of 512 frames per iteration gives time per frame.
    state.counters["ns/frame"] = benchmark::Counter (frameCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Restores the best path, so benchmarks that run afterwards are not left on this one.
    useKernelPath (bestKernelPath());
}
} // namespace

BENCHMARK_CAPTURE (runChainCase, avx512_steady_whole, KernelPath::avx512, steadyWhole)->Name ("ChainKernel/avx512_steady_whole");
BENCHMARK_CAPTURE (runChainCase, avx512_steady_cells, KernelPath::avx512, steadyCells)->Name ("ChainKernel/avx512_steady_cells");
BENCHMARK_CAPTURE (runChainCase, avx512_gliding_cells, KernelPath::avx512, glidingCells)->Name ("ChainKernel/avx512_gliding_cells");
BENCHMARK_CAPTURE (runChainCase, avx512_tapped_cells, KernelPath::avx512, tappedCells)->Name ("ChainKernel/avx512_tapped_cells");
BENCHMARK_CAPTURE (runChainCase, avx512_gliding_over_cells, KernelPath::avx512, glidingOverCells)->Name ("ChainKernel/avx512_gliding_over_cells");
BENCHMARK_CAPTURE (runChainCase, avx2_steady_whole, KernelPath::avx2, steadyWhole)->Name ("ChainKernel/avx2_steady_whole");
BENCHMARK_CAPTURE (runChainCase, avx2_tapped_cells, KernelPath::avx2, tappedCells)->Name ("ChainKernel/avx2_tapped_cells");
BENCHMARK_CAPTURE (runChainCase, avx2_gliding_cells, KernelPath::avx2, glidingCells)->Name ("ChainKernel/avx2_gliding_cells");
BENCHMARK_CAPTURE (runChainCase, avx2_gliding_over_cells, KernelPath::avx2, glidingOverCells)->Name ("ChainKernel/avx2_gliding_over_cells");
BENCHMARK_CAPTURE (runChainCase, sse2_steady_whole, KernelPath::sse2, steadyWhole)->Name ("ChainKernel/sse2_steady_whole");
BENCHMARK_CAPTURE (runChainCase, sse2_tapped_cells, KernelPath::sse2, tappedCells)->Name ("ChainKernel/sse2_tapped_cells");

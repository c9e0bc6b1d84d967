/*
 * Checks the StageChain kernels from BiquadCascade against plain loops that call runStage one
 * sample at a time, on each kernel path the fixture supplies. A chain is built from copies of
 * stages with appendStage or appendGlidingStage, given fades with mixStage and input taps with
 * tapLastStage, and run with runChain in place on interleaved left/right frames. Filter memory is
 * read back with storeStageStates. setRampPosition tells a chain where in a 32-frame cell it
 * starts, so glides and fades resume mid-cell. The sse2 path must match the plain loop exactly and
 * the fused paths within 1e-6 scaled by signal level. Further tests check that splitting frames
 * never changes a bit, that glideByCells over several cells equals one chain per cell, and that
 * dispatch picks the best path the CPU supports.
 */
#include "equalizer/engine/BiquadCascade.h"
#include "KernelPathFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace
{
using namespace quirn;

// Stable resonant stages (poles at radius 0.9..0.99) with random zeros and states.
std::vector<CascadeStage> randomStages (int count, std::mt19937& random)
{
    std::uniform_real_distribution<double> unit (-0.5, 0.5);
    std::vector<CascadeStage> stages (static_cast<size_t> (count));
    for (auto& stage : stages)
    {
        // radius = 0.945 + 0.09 x [-0.5, 0.5] falls in 0.9 to 0.99; a1 = -2 r cos(angle) and a2 =
        // r^2 put a conjugate pole pair at radius r, inside the unit circle.
        const double radius = 0.945 + 0.09 * unit (random), angle = 6.0 * unit (random);
        // b0 falls in 0 to 1 and b1, b2 in -0.5 to 0.5.
        stage.coefficients = { 0.5 + unit (random), unit (random), unit (random), -2.0 * radius * std::cos (angle),
                               radius * radius };
        for (int channel = 0; channel < 2; ++channel)
        {
            // Random starting memory means each test also exercises carried-over state, not only a
            // chain starting from rest.
            stage.state1[channel] = unit (random);
            stage.state2[channel] = unit (random);
        }
    }
    return stages;
}

std::vector<float> randomFrames (int frames, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
    // Interleaved frames: floats 2i and 2i + 1 are the left and right samples of frame i.
    std::vector<float> samples (2 * static_cast<size_t> (frames));
    for (auto& sample : samples)
        sample = unit (random);
    return samples;
}

// The plain way: every stage of runStage, one channel and one sample at a time.
void runPlain (std::vector<CascadeStage>& stages, std::vector<float>& frames)
{
    // Even indices are left and odd are right; every stage processes a sample before the next
    // sample starts, using that channel's state.
    for (size_t i = 0; i < frames.size(); ++i)
        for (auto& stage : stages)
            frames[i] = runStage (stage, static_cast<int> (i % 2), frames[i]);
}

StageChain chainOf (const std::vector<CascadeStage>& stages)
{
    StageChain chain;
    for (const auto& stage : stages)
        appendStage (chain, stage, true, true);
    return chain;
}

double peakDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    double peak = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        peak = std::max (peak, std::abs (double (a[i]) - double (b[i])));
    return peak;
}

// Every path against the plain loop: the baseline path exactly, the fused path within
// rounding (below -120 dBFS).
using ChainKernel = quirn::testing::OnEachKernelPath;

TEST_P (ChainKernel, MatchesThePlainLoopForEveryChainAndPieceLength)
{
    std::mt19937 random (7);
    // 1e-6 is -120 dBFS; sse2 is held to exact equality.
    const double bound = GetParam() == KernelPath::sse2 ? 0.0 : 1.0e-6;
    // The counts fall on and beside 8, 16 and 32 stages and include odd frame counts, so stage and
    // frame counts that do not divide evenly also run.
    for (int stages : { 1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 31, 128 })
        for (int frames : { 1, 2, 3, 6, 7, 15, 32, 100 })
        {
            auto plainStages = randomStages (stages, random);
            auto chain = chainOf (plainStages);
            auto plain = randomFrames (frames, random);
            auto fused = plain;
            runPlain (plainStages, plain);
            runChain (chain, fused.data(), frames);
            EXPECT_LE (peakDifference (plain, fused), bound) << stages << " stages over " << frames << " frames";
            // States may differ by ten times the output bound, which is still zero on sse2.
            for (int k = 0; k < stages; ++k)
                for (int channel = 0; channel < 2; ++channel)
                    ASSERT_LE (std::abs (chain.state1[k][channel] - plainStages[size_t (k)].state1[channel])
                                   + std::abs (chain.state2[k][channel] - plainStages[size_t (k)].state2[channel]),
                               bound * 10.0)
                        << "states of stage " << k << " of " << stages << " over " << frames << " frames";
        }
}

TEST_P (ChainKernel, GivesTheSameBitsHoweverTheFramesAreSplit)
{
    std::mt19937 random (11);
    const auto stages = randomStages (16, random);
    const auto input = randomFrames (512, random);

    auto wholeChain = chainOf (stages);
    auto whole = input;
    runChain (wholeChain, whole.data(), 512);

    for (int piece : { 1, 5, 32, 57 })
    {
        auto pieceChain = chainOf (stages);
        auto pieces = input;
        for (int start = 0; start < 512; start += piece)
            runChain (pieceChain, pieces.data() + 2 * start, std::min (piece, 512 - start));
        // Exact equality is required on every path, not just sse2.
        EXPECT_EQ (peakDifference (whole, pieces), 0.0) << "pieces of " << piece << " frames";
    }
}

TEST_P (ChainKernel, LeavesAChannelWithoutTheStageUntouched)
{
    std::mt19937 random (3);
    auto stages = randomStages (3, random);
    const auto input = randomFrames (40, random);
    StageChain chain;
    for (const auto& stage : stages)
        appendStage (chain, stage, true, false);
    auto frames = input;
    runChain (chain, frames.data(), 40);
    for (size_t i = 1; i < frames.size(); i += 2)
        ASSERT_EQ (frames[i], input[i]) << "right channel at frame " << i / 2;
    // Reads back only the left states of stage 0, which runChain must have moved away from zero.
    storeStageStates (chain, 0, stages[0], true, false);
    EXPECT_NE (stages[0].state1[0], 0.0) << "left states move";
}

// How the stages of a moving chain move: each flag picks the stages by index.
struct Motion
{
    const char* name;
    // position is the frame within the 32-frame cell at which the run begins.
    int stages, frames, position;
    // Each function gets a stage index and says whether that stage glides, fades or records its
    // input.
    std::function<bool (int)> glides, mixes, tapped;
    // When false, chains leave the right channel out and the plain loop skips odd samples.
    bool rightLane = true;
};

// A stage of a moving chain with what the plain loop needs to run it.
struct MovingStage
{
    CascadeStage stage;
    // The glide's end points: coefficients run linearly from from to to across the cell.
    BiquadSection from, to;
    bool glides = false, mixes = false;
    // Wet amounts at the cell's start and end; they are interpolated linearly and then shaped by
    // smoothstep.
    float wetStart = 1.0f, wetEnd = 1.0f;
    // Holds the stage's input for every interleaved sample; -1 marks samples that were never
    // written.
    std::vector<float> tap;
};

std::vector<MovingStage> movingStages (const Motion& motion, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    // Two independent draws: starts give the coefficients and states a stage begins with, ends
    // only the coefficients it glides to.
    const auto starts = randomStages (motion.stages, random);
    const auto ends = randomStages (motion.stages, random);
    std::vector<MovingStage> stages (starts.size());
    for (int k = 0; k < motion.stages; ++k)
    {
        auto& s = stages[size_t (k)];
        s.stage = starts[size_t (k)];
        s.from = starts[size_t (k)].coefficients;
        s.to = ends[size_t (k)].coefficients;
        s.glides = motion.glides (k);
        s.mixes = motion.mixes (k);
        s.wetStart = unit (random);
        s.wetEnd = unit (random);
        if (motion.tapped (k))
            s.tap.assign (2 * size_t (motion.frames), -1.0f);
    }
    return stages;
}

// The plain way, sample by sample: a gliding stage's coefficients at r = (position + j + 1) / 32,
// a mixed stage's output x + (y - x) e with the smoothstep e, in the order the band uses.
void runPlainMoving (std::vector<MovingStage>& stages, std::vector<float>& frames, const Motion& motion)
{
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const int channel = int (i % 2);
        // A skipped right sample keeps its input, which is what a chain with the right flag false
        // does.
        if (channel == 1 && ! motion.rightLane)
            continue;
        // With position 19, frame 0 gives r = 20/32 = 0.625; the single frame at position 31 gives
        // 32/32 = 1, the glide's end coefficients.
        const double r = (motion.position + int (i / 2) + 1) / 32.0;
        for (auto& s : stages)
        {
            // The tap records the stage's input, before this stage filters it.
            if (! s.tap.empty())
                s.tap[i] = frames[i];
            if (s.glides)
            {
                const auto& f = s.from;
                const auto& t = s.to;
                s.stage.coefficients = { f.b0 + (t.b0 - f.b0) * r, f.b1 + (t.b1 - f.b1) * r, f.b2 + (t.b2 - f.b2) * r,
                                         f.a1 + (t.a1 - f.a1) * r, f.a2 + (t.a2 - f.a2) * r };
            }
            const float x = frames[i];
            const float y = runStage (s.stage, channel, x);
            const float v = s.wetStart + (s.wetEnd - s.wetStart) * float (r);
            // Smoothstep 3v^2 - 2v^3: v = 0.25 gives 2.5 x 0.0625 = 0.15625, and v = 0.5 gives
            // 0.5.
            const float e = (3.0f - 2.0f * v) * v * v;
            frames[i] = s.mixes ? x + (y - x) * e : y;
        }
    }
}

StageChain movingChainOf (std::vector<MovingStage>& stages, const Motion& motion, int position)
{
    StageChain chain;
    // The chain starts at the same cell position that the plain loop's r uses.
    setRampPosition (chain, position, 32);
    for (auto& s : stages)
    {
        if (s.glides)
            appendGlidingStage (chain, s.stage, s.from, s.to, true, motion.rightLane);
        else
            appendStage (chain, s.stage, true, motion.rightLane);
        if (s.mixes)
            mixStage (chain, chain.count - 1, s.wetStart, s.wetEnd - s.wetStart, true, motion.rightLane);
        if (! s.tap.empty())
            tapLastStage (chain, s.tap.data());
    }
    return chain;
}

// Resonant stages in series lift the signal, and its rounding with it: the peak, at least 1.
double levelOf (const std::vector<float>& frames)
{
    // Starting at 1 keeps the bound from shrinking below its absolute size on quiet signals.
    double peak = 1.0;
    for (float sample : frames)
        peak = std::max (peak, double (std::abs (sample)));
    return peak;
}

bool every (int) { return true; }
bool none (int) { return false; }

// Fields in order: name, stages, frames, position, glides, mixes, tapped, and rightLane where it
// is false.
const Motion motions[] {
    { "every stage glides through a whole cell", 16, 32, 0, every, none, none },
    { "gliding from the middle of a cell", 9, 13, 19, every, none, none },
    { "one glide among steady stages", 17, 32, 0, [] (int k) { return k == 5; }, none, none },
    { "every one-stage band fades", 16, 32, 0, none, every, none },
    { "a fade in the left channel only", 7, 20, 4, none, every, none, false },
    { "taps at every third stage", 13, 31, 1, none, none, [] (int k) { return k % 3 == 0; } },
    { "glides, fades and taps at once", 20, 32, 0, every, [] (int k) { return k % 2 == 1; },
      [] (int k) { return k % 4 == 2; } },
    { "a single frame at the end of a cell", 5, 1, 31, every, every, every },
    { "taps and glides over more than one cell", 6, 70, 0, every, none, every },
};

TEST_P (ChainKernel, GlidesFadesAndTapsAsThePlainLoop)
{
    std::mt19937 random (21);
    const double bound = GetParam() == KernelPath::sse2 ? 0.0 : 1.0e-6;
    for (const auto& motion : motions)
    {
        auto plainStages = movingStages (motion, random);
        // The copy gives the chain the same starting states but its own tap buffers, so the two
        // can be compared afterwards.
        auto chainStages = plainStages;
        auto chain = movingChainOf (chainStages, motion, motion.position);
        auto plain = randomFrames (motion.frames, random);
        if (! motion.rightLane)
            for (size_t i = 1; i < plain.size(); i += 2)
                plain[i] = 0.0f;
        auto fused = plain;
        runPlainMoving (plainStages, plain, motion);
        runChain (chain, fused.data(), motion.frames);
        const double level = levelOf (plain);
        // The bound grows with the plain output's peak, because resonant stages in series scale
        // rounding with level.
        EXPECT_LE (peakDifference (plain, fused), bound * level) << motion.name << ": output, level " << level;
        for (size_t k = 0; k < plainStages.size(); ++k)
        {
            EXPECT_LE (peakDifference (plainStages[k].tap, chainStages[k].tap), bound * levelOf (plainStages[k].tap))
                << motion.name << ": tap of stage " << k;
            CascadeStage states;
            // Reads stage k's memory out of the chain so it can be checked against the plain
            // loop's stage.
            storeStageStates (chain, int (k), states, true, true);
            for (int channel = 0; channel < (motion.rightLane ? 2 : 1); ++channel)
                ASSERT_LE (std::abs (states.state1[channel] - plainStages[k].stage.state1[channel])
                               + std::abs (states.state2[channel] - plainStages[k].stage.state2[channel]),
                           bound * 10.0 * level)
                    << motion.name << ": states of stage " << k;
        }
    }
}

TEST_P (ChainKernel, GlidesGiveTheSameBitsHoweverTheCellIsSplit)
{
    std::mt19937 random (13);
    // Index 6 is "glides, fades and taps at once": 20 stages over one 32-frame cell.
    const Motion& motion = motions[6];
    const auto stages = movingStages (motion, random);
    const auto input = randomFrames (32, random);

    auto wholeStages = stages;
    auto wholeChain = movingChainOf (wholeStages, motion, 0);
    auto whole = input;
    runChain (wholeChain, whole.data(), 32);

    for (int piece : { 1, 5, 7, 31 })
    {
        auto pieceStages = stages;
        auto pieceChain = movingChainOf (pieceStages, motion, 0);
        auto pieces = input;
        for (int start = 0; start < 32; start += piece)
        {
            // Each piece sets the cell position to its own start so glides and fades continue
            // where the last piece ended.
            setRampPosition (pieceChain, start, 32);
            for (size_t k = 0; k < pieceStages.size(); ++k)
                if (! pieceStages[k].tap.empty())
                    pieceChain.taps[k] = pieceStages[k].tap.data() + 2 * start;
            runChain (pieceChain, pieces.data() + 2 * start, std::min (piece, 32 - start));
        }
        EXPECT_EQ (peakDifference (whole, pieces), 0.0) << "pieces of " << piece << " frames";
    }
}

// Stages gliding cell by cell over several cells in one run, against one run per cell.
TEST_P (ChainKernel, GlidesOverCellsAsOneRunPerCell)
{
    std::mt19937 random (29);
    for (int stages : { 1, 3, 4, 5, 16, 17 })
        for (int cells : { 1, 2, 5, 16 })
        {
            // Combinations that cellGlidesFit rejects are skipped.
            if (! cellGlidesFit (cells, stages))
                continue;
            const auto start = randomStages (stages, random);
            // cells + 1 coefficient sets: cell c glides from ends[c] to ends[c + 1].
            std::vector<std::vector<CascadeStage>> ends;
            for (int c = 0; c <= cells; ++c)
                ends.push_back (randomStages (stages, random));
            // Every third stage filters the left channel only; glides run from one cell's end to the next.
            const auto leftOnly = [] (int k) { return k % 3 == 2; };
            const auto input = randomFrames (32 * cells, random);

            auto perCell = input;
            auto cellStages = start;
            // The reference builds a new chain for each cell and carries the states from cell to
            // cell through cellStages.
            for (int c = 0; c < cells; ++c)
            {
                StageChain chain;
                setRampPosition (chain, 0, 32);
                for (int k = 0; k < stages; ++k)
                {
                    appendGlidingStage (chain, cellStages[size_t (k)], ends[size_t (c)][size_t (k)].coefficients,
                                        ends[size_t (c + 1)][size_t (k)].coefficients, true, ! leftOnly (k));
                }
                // 64 floats per cell: 32 frames x 2 channels.
                runChain (chain, perCell.data() + 64 * c, 32);
                for (int k = 0; k < stages; ++k)
                    storeStageStates (chain, k, cellStages[size_t (k)], true, ! leftOnly (k));
            }

            auto glides = std::make_unique<CellGlides>();
            beginCellGlides (*glides, cells, stages);
            StageChain chain;
            for (int k = 0; k < stages; ++k)
            {
                appendStage (chain, start[size_t (k)], true, ! leftOnly (k));
                for (int c = 0; c < cells; ++c)
                    setCellGlide (*glides, c, k, ends[size_t (c)][size_t (k)].coefficients,
                                  ends[size_t (c + 1)][size_t (k)].coefficients, true, ! leftOnly (k));
            }
            // The cell length of 32 matches the reference chains' ramp of 32.
            glideByCells (chain, *glides, 32);
            auto oneRun = input;
            // A single call covers all cells, against one call per cell above.
            runChain (chain, oneRun.data(), 32 * cells);

            EXPECT_EQ (peakDifference (perCell, oneRun), 0.0) << stages << " stages over " << cells << " cells";
            for (int k = 0; k < stages; ++k)
            {
                auto states = start[size_t (k)];
                storeStageStates (chain, k, states, true, ! leftOnly (k));
                for (int channel = 0; channel < 2; ++channel)
                    ASSERT_EQ (states.state1[channel] + states.state2[channel],
                               cellStages[size_t (k)].state1[channel] + cellStages[size_t (k)].state2[channel])
                        << "state of stage " << k << " of " << stages << " over " << cells << " cells";
            }
        }
}

INSTANTIATE_TEST_SUITE_P (Paths, ChainKernel, quirn::testing::everyKernelPath,
                          quirn::testing::kernelPathName);

TEST (ChainKernelDispatch, PrefersTheFusedPathWhereTheCpuHasIt)
{
    // The sse2 path is expected on every machine the test runs on.
    EXPECT_TRUE (kernelPathSupported (KernelPath::sse2));
    // Order of preference: avx512, then avx2, then sse2.
    const auto expected = kernelPathSupported (KernelPath::avx512) ? KernelPath::avx512
                        : kernelPathSupported (KernelPath::avx2)   ? KernelPath::avx2
                                                                   : KernelPath::sse2;
    EXPECT_EQ (bestKernelPath(), expected);
    // When nothing picks a path, the active path must be the best one.
    EXPECT_EQ (activeKernelPath(), bestKernelPath());
}

} // namespace

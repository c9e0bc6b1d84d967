/*
 * Checks that the output bits do not depend on how the host splits the stream into blocks.
 * randomEdits draws a seeded schedule of parameter changes at sample positions. levelSteppedNoise
 * gives the same noise on every call. runWithEdits feeds it through a BandRig in randomly sized
 * pieces, applying each edit at its sample and optionally switching solo on at a given sample. The
 * tests compare runs cut by different split seeds, on each kernel path.
 */
#include "BandRig.h"
#include "KernelPathFixture.h"

#include <gtest/gtest.h>

#include <random>

// Random edits of every band setting, at the same samples, through different host block
// splits: the output must not depend on how the host cuts the blocks. Named, not anonymous:
// in a batch of test files the names here meet those of the other files.
namespace randomEditSplits
{
using namespace quirn;
using quirn::testing::BandRig;

// Fifteen band setting suffixes; the draw of 0..14 below picks any of them.
const char* const suffixes[] { "on", "type", "freq", "gain", "q", "slope", "stereo", "dyn",
                               "thr", "byp", "ratio", "dmode", "att", "rel", "bslope" };

struct Edit
{
    // Sample position at which the edit takes effect, applied before the piece that starts there.
    int at;
    juce::String id;
    float normalised;
};

// Groups of 1 to 6 edits share a position, sometimes with a gainScale edit, and positions advance
// by 1 to 1500 samples, so edits fall at many offsets relative to host blocks.
std::vector<Edit> randomEdits (unsigned seed, int length, int bandsUsed)
{
    std::mt19937 random (seed);
    std::vector<Edit> edits;
    for (int at = 0; at < length;)
    {
        const int count = std::uniform_int_distribution<int> (1, 6) (random);
        for (int k = 0; k < count; ++k)
        {
            const int band = std::uniform_int_distribution<int> (0, bandsUsed - 1) (random);
            const int which = std::uniform_int_distribution<int> (0, 14) (random);
            edits.push_back ({ at, bandParameterId (band, suffixes[which]),
                               std::uniform_real_distribution<float> (0.0f, 1.0f) (random) });
        }
        // One chance in six per position of also changing the global gain scale.
        if (std::uniform_int_distribution<int> (0, 5) (random) == 0)
            edits.push_back ({ at, "gainScale", std::uniform_real_distribution<float> (0.0f, 1.0f) (random) });
        at += std::uniform_int_distribution<int> (1, 1500) (random);
    }
    return edits;
}

std::vector<std::vector<float>> levelSteppedNoise (int channels, int length)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<float> unit (-0.5f, 0.5f);
    std::vector<std::vector<float>> signal (static_cast<size_t> (channels), std::vector<float> (static_cast<size_t> (length)));
    for (size_t i = 0; i < signal[0].size(); ++i)
    {
        // The level cycles by 3000-sample segments through 1, 0.003 and 0.2; sample 7000 is in
        // segment 2, level 0.2. The fixed seed 11 gives every run the same noise.
        const float level = (i / 3000) % 3 == 0 ? 1.0f : ((i / 3000) % 3 == 1 ? 0.003f : 0.2f);
        for (auto& channel : signal)
            channel[i] = unit (random) * level;
    }
    return signal;
}

std::vector<std::vector<float>> runWithEdits (const std::vector<Edit>& edits, int channels, int length, unsigned splitSeed,
                                     int maxPiece, int soloAt)
{
    BandRig rig (48000.0, 2048, channels);
    for (int b = 0; b < 4; ++b)
        rig.set (b, "on", 1.0f);
    // Reset after turning the first four bands on, so every run starts from the same state.
    rig.processor->reset();
    auto signal = levelSteppedNoise (channels, length);
    std::mt19937 random (splitSeed);
    juce::MidiBuffer midi;
    size_t e = 0;
    for (int start = 0; start < length;)
    {
        // Edits due at or before this start are applied before the piece, so each lands on its
        // sample whatever the split.
        while (e < edits.size() && edits[e].at <= start)
        {
            rig.processor->parameters.getParameter (edits[e].id)->setValueNotifyingHost (edits[e].normalised);
            ++e;
        }
        if (start >= soloAt && soloAt >= 0)
            rig.processor->soloBand.store (1);
        const int nextEdit = e < edits.size() ? edits[e].at : length;
        // A piece never crosses the next edit or the solo start, so both fall on piece boundaries
        // in every split.
        int limit = std::min (nextEdit, length) - start;
        if (soloAt > start)
            limit = std::min (limit, soloAt - start);
        // Random size 1..maxPiece, clipped to the limit; with start 100, the next edit at 130 and
        // a draw of 700, n is 30.
        const int n = std::min (limit, std::uniform_int_distribution<int> (1, maxPiece) (random));
        juce::AudioBuffer<float> buffer (channels, n);
        for (int c = 0; c < channels; ++c)
            buffer.copyFrom (c, 0, signal[static_cast<size_t> (c)].data() + start, n);
        rig.processor->processBlock (buffer, midi);
        for (int c = 0; c < channels; ++c)
            std::copy (buffer.getReadPointer (c), buffer.getReadPointer (c) + n, signal[static_cast<size_t> (c)].data() + start);
        start += n;
    }
    return signal;
}

using RandomEditsBlockSizes = quirn::testing::OnEachKernelPath;

TEST_P (RandomEditsBlockSizes, GiveTheSameBitsWhateverTheHostBlockSizes)
{
    const int length = 60000;
    for (unsigned seed = 1; seed <= 10; ++seed)
        for (int channels = 1; channels <= 2; ++channels)
        {
            // Even seeds edit 4 bands and odd seeds 9, reaching bands that only an "on" edit can
            // switch on.
            const auto edits = randomEdits (seed, length, seed % 2 == 0 ? 4 : 9);
            // The reference splits with seed 1 into pieces up to 2048; the other uses seed + 100
            // and pieces up to 40 or 700. Seeds above 3 solo band index 1 from sample 20000.
            const auto reference = runWithEdits (edits, channels, length, 1, 2048, seed > 3 ? 20000 : -1);
            const auto other = runWithEdits (edits, channels, length, seed + 100, seed % 2 == 0 ? 40 : 700, seed > 3 ? 20000 : -1);
            bool same = true;
            for (int c = 0; c < channels && same; ++c)
                for (size_t i = 0; i < reference[0].size() && same; ++i)
                    if (! (reference[size_t (c)][i] == other[size_t (c)][i]
                           || (std::isnan (reference[size_t (c)][i]) && std::isnan (other[size_t (c)][i]))))
                    {
                        ADD_FAILURE() << "seed " << seed << ", " << channels << " channels: channel " << c << " sample " << i
                                      << ": " << reference[size_t (c)][i] << " against " << other[size_t (c)][i];
                        // Ends the comparison for this seed and channel count at its first
                        // mismatch.
                        same = false;
                    }
        }
}

// A structural fade ends inside a grid cell at 44.1 kHz (882 samples), and at 96 kHz too,
// where its steps add up to a little less than one. The rest of that cell still fades, so a
// host block that ends inside the cell changes nothing.
TEST_P (RandomEditsBlockSizes, AStructuralFadeThatEndsInsideACellGivesTheSameBits)
{
    for (const double rate : { 44100.0, 96000.0 })
    {
        const auto run = [rate] (const std::function<int (int)>& sizes)
        {
            // Two bands on, 1000 Hz at +6 dB and 4000 Hz at -3 dB; after 512 samples band 0's type
            // changes, and the fade that follows runs through the compared signal.
            BandRig rig (rate, 2048, 2);
            for (const int band : { 0, 1 })
            {
                rig.set (band, "on", 1.0f);
                rig.set (band, "freq", band == 0 ? 1000.0f : 4000.0f);
                rig.set (band, "gain", band == 0 ? 6.0f : -3.0f);
            }
            rig.processor->reset();
            auto head = levelSteppedNoise (2, 512);
            rig.process (head, 512);
            rig.set (0, "type", 2.0f);
            auto signal = levelSteppedNoise (2, 8192);
            rig.process (signal, sizes);
            return signal;
        };
        // One run uses 32-sample blocks and the other alternates 7 and 57, so its block boundaries
        // fall at other points.
        const auto cellByCell = run ([] (int) { return 32; });
        const auto split = run ([] (int i) { return i % 2 == 0 ? 7 : 57; });
        for (size_t c = 0; c < 2; ++c)
            for (size_t i = 0; i < split[c].size(); ++i)
                ASSERT_EQ (split[c][i], cellByCell[c][i]) << rate << " Hz: channel " << c << ", sample " << i;
    }
}

// Every test runs once per kernel path, named by kernelPathName.
INSTANTIATE_TEST_SUITE_P (Paths, RandomEditsBlockSizes, quirn::testing::everyKernelPath, quirn::testing::kernelPathName);
} // namespace randomEditSplits

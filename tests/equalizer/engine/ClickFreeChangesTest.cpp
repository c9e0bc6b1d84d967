#include "BandRig.h"
#include "SignalConstants.h"
#include "support/AudioThreadCheck.h"

#include <gtest/gtest.h>

namespace
{
using namespace quirn;
using quirn::testing::BandRig;

using quirn::testing::fs;
using quirn::testing::pi;
constexpr double sineFrequency = 200.0;
constexpr float amplitude = 0.5f;
constexpr int blockSize = 256;
constexpr int blocks = 200;   // a little over a second

// Click bound. A sine of amplitude a at f moves by at most a x 2 sin(pi f / fs) per sample.
// A click-free change keeps the output a 200 Hz sine whose gain moves slowly and never
// exceeds +12 dB (the largest gain used here), so its steps stay below
// G x A x 2 sin(pi 200 / fs) with G = 10^(12/20); a quarter more allows for the small
// ringing a moving filter adds: 0.065 for A = 0.5, five times the unprocessed sine's 0.013.
// Swapping two of these filters at once instead of crossfading steps by 0.2 to 0.8.
double clickBound()
{
    return 1.25 * std::pow (10.0, 12.0 / 20.0) * amplitude * 2.0 * std::sin (pi * sineFrequency / fs);
}

struct ChangeCase
{
    const char* name;
    std::function<void (BandRig&)> setUp;
    std::function<void (BandRig&, int block)> change;
};

void PrintTo (const ChangeCase& c, std::ostream* os) { *os << c.name; }

void bellAt400 (BandRig& rig)
{
    rig.set (0, "on", 1.0f);
    rig.set (0, "freq", 400.0f);
    rig.set (0, "gain", 6.0f);
}

// Triangle from 0 to 1 and back, two rounds over the run.
float sweep (int block) { return std::abs (std::fmod (static_cast<float> (block) / (blocks / 4.0f), 2.0f) - 1.0f); }

class ClickFreeChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P (ClickFreeChanges, NeverStepFurtherThanTheDerivedBound)
{
    const auto& c = GetParam();
    BandRig rig (fs);
    c.setUp (rig);
    rig.processor->reset();
    auto signal = quirn::testing::sine (2, blocks * blockSize, sineFrequency, fs, amplitude);
    double largest = 0.0, largestInput = 0.0;
    float previous[2] {}, previousInput = 0.0f;
    for (int block = 0; block < blocks; ++block)
    {
        c.change (rig, block);
        std::vector<std::vector<float>> piece (2);
        for (int ch = 0; ch < 2; ++ch)
            piece[size_t (ch)].assign (signal[size_t (ch)].begin() + block * blockSize,
                                       signal[size_t (ch)].begin() + (block + 1) * blockSize);
        const auto input = piece[0];
        rig.process (piece, blockSize);
        for (size_t i = 0; i < blockSize; ++i)
        {
            for (size_t ch = 0; ch < 2; ++ch)
            {
                largest = std::max (largest, std::abs (double (piece[ch][i]) - previous[ch]));
                previous[ch] = piece[ch][i];
            }
            largestInput = std::max (largestInput, std::abs (double (input[i]) - previousInput));
            previousInput = input[i];
        }
    }
    EXPECT_LT (largest, clickBound()) << c.name << ": largest step " << largest << " against the bound " << clickBound()
                                      << "; the unprocessed sine steps by " << largestInput;
}

INSTANTIATE_TEST_SUITE_P (Changes, ClickFreeChanges, ::testing::Values (
    ChangeCase { "FrequencySweep", bellAt400, [] (BandRig& r, int b) { r.set (0, "freq", 100.0f * std::pow (8.0f, sweep (b))); } },
    ChangeCase { "GainSweep", bellAt400, [] (BandRig& r, int b) { r.set (0, "gain", -12.0f + 24.0f * sweep (b)); } },
    ChangeCase { "QSweep", bellAt400, [] (BandRig& r, int b) { r.set (0, "q", 0.3f * std::pow (8.0f / 0.3f, sweep (b))); } },
    ChangeCase { "OnOff", bellAt400, [] (BandRig& r, int b) { r.set (0, "on", (b / 10) % 2 == 0 ? 1.0f : 0.0f); } },
    ChangeCase { "BypassToggle", bellAt400, [] (BandRig& r, int b) { r.set (0, "byp", (b / 7) % 2 == 0 ? 0.0f : 1.0f); } },
    ChangeCase { "BellToHighCut", [] (BandRig& r) { bellAt400 (r); r.set (0, "freq", 150.0f); },
                 [] (BandRig& r, int b) { r.set (0, "type", (b / 20) % 2 == 0 ? 0.0f : 4.0f); } },
    ChangeCase { "CutSlope", [] (BandRig& r) { r.set (0, "on", 1.0f); r.set (0, "type", 3.0f); r.set (0, "freq", 250.0f); },
                 [] (BandRig& r, int b) { r.set (0, "slope", static_cast<float> ((b / 15) % 9)); } },
    ChangeCase { "BellSlope", bellAt400, [] (BandRig& r, int b) { r.set (0, "bslope", static_cast<float> ((b / 15) % 5)); } },
    ChangeCase { "Placement", bellAt400, [] (BandRig& r, int b) { r.set (0, "stereo", static_cast<float> ((b / 12) % 5)); } },
    // Changes every block (5 ms), each arriving while the 20 ms fade of the last one runs.
    ChangeCase { "TypeWithinAFade", [] (BandRig& r) { bellAt400 (r); r.set (0, "freq", 150.0f); },
                 [] (BandRig& r, int b) { r.set (0, "type", static_cast<float> ((b / 2) % 3 * 2)); } },
    ChangeCase { "CutSlopeWithinAFade", [] (BandRig& r) { r.set (0, "on", 1.0f); r.set (0, "type", 3.0f); r.set (0, "freq", 250.0f); },
                 [] (BandRig& r, int b) { r.set (0, "slope", static_cast<float> (b % 9)); } },
    ChangeCase { "PlacementWithinAFade", bellAt400, [] (BandRig& r, int b) { r.set (0, "stereo", static_cast<float> (b % 4)); } },
    ChangeCase { "GainScale", bellAt400, [] (BandRig& r, int b) { r.setGlobal ("gainScale", 200.0f * sweep (b)); } }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST (BandProcessing, NeverAllocatesLocksOrCallsTheSystemWhileEveryPathRuns)
{
    if (! kalvo::testing::ForbiddenCallCounter::isAvailable())
        GTEST_SKIP() << "allocations and locks cannot be counted in this build";
    BandRig rig (fs, 512);
    for (int band = 0; band < 16; ++band)
    {
        rig.set (band, "on", 1.0f);
        rig.set (band, "type", static_cast<float> (band % 8));
        rig.set (band, "stereo", static_cast<float> (band % 5));
        rig.set (band, "dyn", band % 3 == 0 ? -6.0f : 0.0f);
    }
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 200; ++block)
    {
        rig.set (block % 16, "freq", 100.0f + 37.0f * static_cast<float> (block));
        rig.set ((block + 5) % 16, "type", static_cast<float> (block % 8));
        rig.set ((block + 9) % 16, "stereo", static_cast<float> (block % 5));
        rig.set ((block + 3) % 16, "on", block % 4 == 0 ? 0.0f : 1.0f);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, 0.3f * std::sin (0.05f * static_cast<float> (i + block * 512 + c)));
        const auto calls = kalvo::testing::runAsAudioThread ([&] { rig.processor->processBlock (buffer, midi); });
        ASSERT_TRUE (calls.none()) << calls << " in block " << block;
    }
}

} // namespace

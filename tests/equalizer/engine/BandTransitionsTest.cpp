/*
 * Tests how bands move between settings over time. This covers fades on switching on and off,
 * glides of gain and frequency, and crossfades when the type or placement changes. It also covers
 * the jump to the targets after prepare or reset, the waking of idle bands, and recovery once a
 * setting stops being NaN. Most tests drive a BandRig in 32-sample cells of a 1 kHz sine and read
 * the band's state between cells, so durations are counted in cells and converted to seconds.
 */
#include "BandRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>

namespace
{
using namespace quirn;
using quirn::testing::BandRig;

// Runs one 32-sample grid cell of a 1 kHz sine.
void runCell (BandRig& rig)
{
    // Each cell is a fresh sine starting at phase zero; the tests read band state rather than the
    // audio.
    auto cell = quirn::testing::sine (2, 32, 1000.0, rig.sampleRate);
    rig.process (cell, 32);
}

// Cells until done() holds, at most limit.
int cellsUntil (BandRig& rig, const std::function<bool()>& done, int limit = 100000)
{
    int cells = 0;
    // The limit stops a condition that never holds from hanging the test; in that case the
    // returned count equals the limit.
    while (! done() && cells < limit)
    {
        runCell (rig);
        ++cells;
    }
    return cells;
}

// For example, 30 cells at 48 kHz are 960 samples, which is 0.02 s.
double secondsOf (int cells, double sampleRate) { return cells * 32.0 / sampleRate; }

TEST (BandTransitions, SwitchingOnAndOffFadesOver20Ms)
{
    BandRig rig;
    // The gain is set and one cell runs while the band is off, so switching on happens as a change
    // between cells.
    rig.set (0, "gain", 12.0f);
    runCell (rig);
    rig.set (0, "on", 1.0f);
    const int fadeIn = cellsUntil (rig, [&] { return rig.band (0).enable >= 1.0f; });
    // At 48 kHz, 20 ms is 30 cells, and one cell of slack is allowed.
    EXPECT_NEAR (secondsOf (fadeIn, rig.sampleRate), 0.02, 32.0 / rig.sampleRate) << "fade in";

    // Here bypass, rather than switching off, drives the fade out. The wait lasts until both
    // enable and enableStart reach zero, with two cells of slack.
    rig.set (0, "byp", 1.0f);
    const int fadeOut = cellsUntil (rig, [&] { return rig.band (0).enable <= 0.0f && rig.band (0).enableStart <= 0.0f; });
    EXPECT_NEAR (secondsOf (fadeOut, rig.sampleRate), 0.02, 2 * 32.0 / rig.sampleRate) << "fade out through bypass";

    auto signal = quirn::testing::sine (2, 512, 1000.0, rig.sampleRate);
    const auto input = signal;
    rig.process (signal);
    // The comparison is exact: a band that has faded out must pass every sample bit for bit.
    EXPECT_EQ (signal, input) << "a band that has faded out leaves the signal untouched";
}

TEST (BandTransitions, TheFirstBlockAfterPrepareOrResetSitsOnTheTargets)
{
    BandRig rig;
    rig.set (0, "on", 1.0f);
    rig.set (0, "freq", 500.0f);
    rig.set (0, "gain", 12.0f);
    rig.set (0, "q", 2.0f);
    // prepareToPlay runs again after the targets are set, and the first cell must then show no
    // glide or fade.
    rig.processor->prepareToPlay (rig.sampleRate, 2048);
    runCell (rig);
    const auto& parameters = rig.processor->bandParameters[0];
    // Frequency and Q are compared with what the parameters hold rather than with the values sent,
    // since range conversion may round those values.
    EXPECT_EQ (rig.band (0).smoothedFrequency, parameters.freq->get());
    EXPECT_EQ (rig.band (0).smoothedGain, 12.0f);
    EXPECT_EQ (rig.band (0).smoothedQ, parameters.q->get());
    EXPECT_EQ (rig.band (0).enable, 1.0f) << "no fade in after prepare";

    rig.set (0, "gain", -5.0f);
    // Type 4 set before a reset would otherwise start a crossfade; after the reset, cascadeFade
    // must already be 1.
    rig.set (0, "type", 4.0f);
    rig.processor->reset();
    runCell (rig);
    EXPECT_EQ (rig.band (0).smoothedGain, -5.0f) << "no glide after a reset";
    EXPECT_EQ (rig.band (0).cascadeFade, 1.0f) << "no crossfade after a reset";
}

// A host may send a block of no samples right after a reset; the jump to the targets then
// waits for the first block with samples.
TEST (BandTransitions, AnEmptyBlockAfterAResetLeavesTheJumpToTheFirstSamples)
{
    BandRig rig;
    // Bands 0 and 2 are switched on and settled by a reset and a cell. The changes that follow
    // would normally make band 0 glide, band 1 fade in and band 2 crossfade.
    rig.set (0, "on", 1.0f);
    rig.set (2, "on", 1.0f);
    rig.processor->reset();
    runCell (rig);
    rig.set (0, "gain", -5.0f);
    rig.set (1, "on", 1.0f);
    rig.set (2, "type", 4.0f);
    rig.processor->reset();
    // A zero-length buffer follows the reset; the jump to the targets must survive it and land on
    // the next cell.
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    rig.processor->processBlock (empty, midi);
    runCell (rig);
    EXPECT_EQ (rig.band (0).smoothedGain, -5.0f) << "no glide after a reset and an empty block";
    EXPECT_EQ (rig.band (1).enable, 1.0f) << "no fade in after a reset and an empty block";
    EXPECT_EQ (rig.band (2).cascadeFade, 1.0f) << "no crossfade after a reset and an empty block";
}

class GainGlide : public ::testing::TestWithParam<double> {};

TEST_P (GainGlide, ReachesTheSnapWindowAfterAbout240MsThenSitsOnTheTarget)
{
    // The test parameter is the sample rate, so the glide time is checked to be the same in
    // seconds at every rate.
    BandRig rig (GetParam());
    rig.set (0, "on", 1.0f);
    rig.processor->reset();
    runCell (rig);
    rig.set (0, "gain", 12.0f);
    // The glide ends only when the smoothed gain equals 12 exactly, and it should take about 0.235
    // s, within 10 ms.
    const int cells = cellsUntil (rig, [&] { return rig.band (0).smoothedGain == 12.0f; });
    EXPECT_NEAR (secondsOf (cells, rig.sampleRate), 0.235, 0.01) << "at " << GetParam() << " Hz";
    // Twenty more cells, 640 samples, must keep the gain exactly on +12 dB.
    for (int i = 0; i < 20; ++i)
        runCell (rig);
    EXPECT_EQ (rig.band (0).smoothedGain, 12.0f) << "stays exactly on +12 dB";
}

INSTANTIATE_TEST_SUITE_P (SampleRates, GainGlide, ::testing::Values (44100.0, 48000.0, 96000.0, 192000.0),
                          [] (const auto& row) { return std::to_string (static_cast<int> (row.param)); });

TEST (BandTransitions, AFrequencyGlidesInEqualMusicalSteps)
{
    BandRig rig;
    rig.set (0, "on", 1.0f);
    // The frequency glides from 100 Hz to 10 kHz. log2 of the remaining ratio is the distance left
    // in octaves, which should shrink by the same factor each cell if the glide is exponential in
    // octaves.
    rig.set (0, "freq", 100.0f);
    rig.processor->reset();
    runCell (rig);
    rig.set (0, "freq", 10000.0f);
    std::vector<double> octavesLeft;
    for (int i = 0; i < 40; ++i)
    {
        runCell (rig);
        octavesLeft.push_back (std::log2 (10000.0 / rig.band (0).smoothedFrequency));
    }
    const double ratio = octavesLeft[1] / octavesLeft[0];
    for (size_t i = 1; i < octavesLeft.size(); ++i)
        EXPECT_NEAR (octavesLeft[i] / octavesLeft[i - 1], ratio, 1.0e-3) << "cell " << i;
    // The expected factor for a 25 ms constant over a 32-sample cell at 48 kHz is exp(−32/1200),
    // about 0.9737 per cell.
    EXPECT_NEAR (ratio, std::exp (-32.0 / (48000.0 * 0.025)), 1.0e-4) << "the 25 ms constant in octaves";
}

TEST (BandTransitions, ATypeChangeCrossfadesFromTheOldFilterOver20Ms)
{
    BandRig rig;
    rig.set (0, "on", 1.0f);
    rig.processor->reset();
    runCell (rig);
    rig.set (0, "type", 4.0f);
    runCell (rig);
    EXPECT_LT (rig.band (0).cascadeFade, 0.1f) << "the crossfade has begun";
    // The 1 counts the cell already run after the type change.
    const int cells = 1 + cellsUntil (rig, [&] { return rig.band (0).cascadeFade >= 1.0f; });
    EXPECT_NEAR (secondsOf (cells, rig.sampleRate), 0.02, 32.0 / rig.sampleRate);
}

TEST (BandTransitions, APlacementChangeCrossfadesFromACopyOver20Ms)
{
    BandRig rig;
    rig.set (0, "on", 1.0f);
    rig.set (0, "gain", 6.0f);
    rig.processor->reset();
    runCell (rig);
    // Placement 3 is Mid, as in the routing tests.
    rig.set (0, "stereo", 3.0f);
    runCell (rig);
    // The outgoing copy keeps the Stereo placement while band 0 already has Mid, and
    // crossfadeProgress[0] ramps from the copy to the band.
    EXPECT_EQ (rig.processor->outgoingBands[0].stereoMode, 0) << "the copy keeps the old placement";
    EXPECT_EQ (rig.band (0).stereoMode, 3);
    EXPECT_LT (rig.processor->crossfadeProgress[0], 0.1f);
    const int cells = 1 + cellsUntil (rig, [&] { return rig.processor->crossfadeProgress[0] >= 1.0f; });
    EXPECT_NEAR (secondsOf (cells, rig.sampleRate), 0.02, 32.0 / rig.sampleRate);
}

TEST (BandTransitions, APlacementSetWhileOffTakesEffectWhenTheBandTurnsOn)
{
    // One rig moves an idle band to Mid while it is off, the other has it there from the start.
    BandRig moved, placed;
    // Both rigs get a 6 dB gain; placed starts at Mid, while moved starts at Stereo.
    for (auto* rig : { &moved, &placed })
    {
        rig->set (0, "gain", 6.0f);
        rig->set (0, "stereo", rig == &placed ? 3.0f : 0.0f);
    }
    auto run = [] (BandRig& rig, int length)
    {
        auto signal = quirn::testing::sine (2, length, 1000.0, rig.sampleRate);
        // The right channel is scaled to −0.25 times the left, so left and right differ and Mid
        // filtering gives a different result from Stereo.
        for (auto& sample : signal[1])
            sample *= -0.25f;
        rig.process (signal);
        return signal;
    };
    run (moved, 1024);
    run (placed, 1024);
    // The placement moves while the band is still off.
    moved.set (0, "stereo", 3.0f);
    EXPECT_EQ (run (moved, 1024), run (placed, 1024)) << "an idle band filters nothing";
    for (auto* rig : { &moved, &placed })
        rig->set (0, "on", 1.0f);
    // Equal outputs after switching on show that Mid applies from the start. A progress of at
    // least 1 shows that no crossfade from Stereo is running.
    EXPECT_EQ (run (moved, 4096), run (placed, 4096)) << "the band turns on in its new placement, without a crossfade";
    EXPECT_GE (moved.processor->crossfadeProgress[0], 1.0f);
    EXPECT_EQ (moved.band (0).stereoMode, 3);
}

// Bands that are all off leave the switches unread while none moves: every way a switch can
// move wakes them at the next cell.
TEST (BandTransitions, IdleBandsWakeAtTheNextCellWhicheverWayASwitchMoves)
{
    // setValue changes the stored value without notifying listeners, unlike BandRig::set.
    const auto valueOnly = [] (BandRig& rig, const char* suffix, float value)
    {
        // As a host's automation reaches the audio thread: the value alone, no listener called.
        rig.processor->parameters.getParameter (bandParameterId (3, suffix))->setValue (value);
    };
    const std::pair<const char*, std::function<void (BandRig&)>> routes[] {
        { "on, value only", [&] (BandRig& rig) { valueOnly (rig, "on", 1.0f); } },
        { "on, notifying the host", [] (BandRig& rig) { rig.set (3, "on", 1.0f); } },
        { "byp cleared, value only", [&] (BandRig& rig)
          {
              // On this route, band 3 is first switched on while bypassed and run for four cells;
              // then bypass is cleared by value alone.
              rig.set (3, "byp", 1.0f);
              rig.set (3, "on", 1.0f);
              for (int i = 0; i < 4; ++i)
                  runCell (rig);
              valueOnly (rig, "byp", 0.0f);
          } },
        { "state restored", [] (BandRig& rig)
          {
              // A second rig with band 3 on supplies saved state, which is restored into the idle
              // rig.
              BandRig source;
              source.set (3, "on", 1.0f);
              juce::MemoryBlock state;
              source.processor->getStateInformation (state);
              rig.processor->setStateInformation (state.getData(), (int) state.getSize());
          } },
    };
    for (const auto& [route, moveSwitch] : routes)
    {
        BandRig rig;
        // Band 3 gets gain but stays off, and after four cells its enable must still be exactly
        // zero.
        rig.set (3, "gain", 12.0f);
        for (int i = 0; i < 4; ++i)
            runCell (rig);
        ASSERT_EQ (rig.band (3).enable, 0.0f) << route;
        moveSwitch (rig);
        runCell (rig);
        // One cell after the switch moves, the fade in must have begun.
        EXPECT_GT (rig.band (3).enable, 0.0f) << route;
    }
}

// A host's automation can leave a setting not a number for a while (the parameter keeps what
// it is sent). Once the setting is a number again the band glides from its target, as if the
// bad value had never been: no smoothed value stays not a number.
TEST (BandTransitions, ASettingThatWasNotANumberGlidesAgainOnceItIsOne)
{
    // Each setting in turn is made NaN for ten cells and then restored to its exact earlier
    // normalized value.
    for (const char* suffix : { "gain", "freq", "q" })
    {
        BandRig rig;
        rig.set (0, "on", 1.0f);
        rig.set (0, "freq", 1000.0f);
        rig.set (0, "gain", 6.0f);
        rig.processor->reset();
        runCell (rig);
        auto* parameter = rig.processor->parameters.getParameter (bandParameterId (0, suffix));
        const float setting = parameter->getValue();
        parameter->setValue (std::numeric_limits<float>::quiet_NaN());
        for (int i = 0; i < 10; ++i)
            runCell (rig);
        parameter->setValue (setting);

        // The run lasts 24000 samples, half a second. The amplitude over its second half must be
        // 0.1·10^(6/20), about 0.1995, within 1e-3.
        auto signal = quirn::testing::sine (2, 24000, 1000.0, rig.sampleRate, 0.1f);
        rig.process (signal);
        const auto& b = rig.band (0);
        EXPECT_EQ (b.smoothedFrequency, 1000.0f) << suffix << " was not a number";
        EXPECT_EQ (b.smoothedGain, 6.0f) << suffix << " was not a number";
        EXPECT_EQ (b.smoothedQ, rig.processor->bandParameters[0].q->get()) << suffix << " was not a number";
        EXPECT_NEAR (quirn::testing::amplitudeAt (signal[0], 1000.0, rig.sampleRate, 12000, 24000),
                     0.1 * std::pow (10.0, 6.0 / 20.0), 1.0e-3)
            << "the band boosts 1 kHz by 6 dB again after " << suffix << " was not a number";
    }
}

} // namespace

/*
 * Drives SpectrumAnalyzer without rendering it. Sine blocks go into the pre and post AnalyzerFifo
 * objects, advanceFrame reads them into each feed's SpectrumEngine, and the tests check the
 * curves, FIFO flags and hover readouts that result. The cases cover how the shared
 * spectrumSettings (mode, freeze, range, speed) choose the shown feeds and switch their FIFOs on
 * and off, repaints while frozen, the clearing of leftover or wrongly rated samples, the hover
 * readout and peak-hold fade, and frames that allocate nothing. SetUp rebuilds the analyzer, and
 * table-driven tests call it again so each row starts fresh.
 */
#include "RenderSupport.h"
#include "SpectrumSignals.h"

#include "framework/interface/SpectrumAnalyzer.h"
#include "framework/interface/SpectrumSettings.h"
#include "framework/interface/Theme.h"
#include "support/ForbiddenCallCounter.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace kalvo
{
namespace
{
using namespace kalvo::test;

class SpectrumAnalyzerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        spectrumSettings().reset();
        pre.setSampleRate (spectrumTestRate);
        post.setSampleRate (spectrumTestRate);
        analyzer.reset(); // a second analyzer on the same FIFOs would clear their flags when it goes
        // Constructing the analyzer marks both FIFOs active, and DestructionReleasesBothFifos
        // checks that at the start.
        analyzer = std::make_unique<SpectrumAnalyzer> (&pre, &post);
        analyzer->setBounds (0, 0, 400, 200);
    }
    void TearDown() override { spectrumSettings().reset(); }

    // One frame of signal into both FIFOs, then the analyzer's frame.
    void frame (SineSource& preSignal, SineSource& postSignal)
    {
        pushBlock (pre, preSignal.next (samplesPerFrame));
        pushBlock (post, postSignal.next (samplesPerFrame));
        analyzer->advanceFrame (frameSeconds);
    }

    void run (float seconds)
    {
        for (int i = 0; i < (int) (seconds / frameSeconds); ++i)
            frame (preSine, postSine);
    }

    float xOf (float frequency) const
    {
        // Unrounded form of the render test's column mapping for a 400 px width: 1 kHz sits at
        // 226.5.
        return 400.0f * std::log (frequency / 20.0f) / std::log (1000.0f);
    }

    float maxLevel (const AnalyzerFeed& feed) const
    {
        const auto& curve = feed.getEngine().getCurve();
        // An empty curve, as before any analysis, counts as the floor.
        return curve.empty() ? SpectrumEngine::floorDb : *std::max_element (curve.begin(), curve.end());
    }

    AnalyzerFifo pre, post;
    SineSource preSine { 200.0, 0.5f }, postSine { 1000.0, 0.5f };
    std::unique_ptr<SpectrumAnalyzer> analyzer;
};

TEST_F (SpectrumAnalyzerTest, FeedsFollowTheMode)
{
    struct Row
    {
        const char* name;
        int mode;
        bool preShown, postShown;
    };
    // Modes 0 to 3 are pre + post, post only, pre only and off.
    const Row rows[] { { "pre + post", 0, true, true },
                       { "post only", 1, false, true },
                       { "pre only", 2, true, false },
                       { "off", 3, false, false } };
    for (const auto& row : rows)
    {
        // Rebuilding drops the previous row's curves and resets the settings, so the mode must be
        // set after this call.
        SetUp();
        spectrumSettings().analyzerMode = row.mode;
        run (0.2f);
        EXPECT_EQ (analyzer->isPreShown(), row.preShown) << row.name;
        EXPECT_EQ (analyzer->isPostShown(), row.postShown) << row.name;
        // A FIFO must be active exactly when its feed is shown.
        EXPECT_EQ (pre.isActive(), row.preShown) << row.name << ": pre FIFO active";
        EXPECT_EQ (post.isActive(), row.postShown) << row.name << ": post FIFO active";
        // -60 dB separates a drawn -6 dB sine from a curve still at the floor.
        EXPECT_EQ (maxLevel (analyzer->getPreFeed()) > -60.0f, row.preShown) << row.name << ": pre curve";
        EXPECT_EQ (maxLevel (analyzer->getPostFeed()) > -60.0f, row.postShown) << row.name << ": post curve";
    }
}

TEST_F (SpectrumAnalyzerTest, ShowingAgainAfterOffRestartsFromTheFloor)
{
    run (0.5f);
    spectrumSettings().analyzerMode = 3;
    // A single frame in mode 3 must release both FIFOs.
    analyzer->advanceFrame (frameSeconds);
    EXPECT_FALSE (pre.isActive());
    EXPECT_FALSE (post.isActive());

    spectrumSettings().analyzerMode = 0;
    analyzer->advanceFrame (frameSeconds);
    EXPECT_TRUE (pre.isActive());
    EXPECT_TRUE (post.isActive());
    // The first frame after showing again must start the post curve from the floor with zero
    // presence, not from the level it had before.
    EXPECT_EQ (maxLevel (analyzer->getPostFeed()), SpectrumEngine::floorDb) << "post curve right after showing again";
    EXPECT_EQ (analyzer->getPostFeed().getEngine().getPresence(), 0.0f);
}

TEST_F (SpectrumAnalyzerTest, FreezeKeepsTheCurvesExactly)
{
    run (0.5f);
    const auto before = analyzer->getPostFeed().getEngine().getCurve();
    spectrumSettings().analyzerFreeze = true;
    // A quieter sine would lower the curve if any analysis still ran.
    postSine.amplitude = 0.01f;
    run (0.5f);
    EXPECT_EQ (analyzer->getPostFeed().getEngine().getCurve(), before) << "curve while frozen";
    EXPECT_TRUE (post.isActive()) << "FIFO flag while frozen";
    // Frozen frames keep the FIFO active but stop reading it, so 0.5 s of samples pile up.
    EXPECT_GT (post.getNumReady(), 0) << "samples wait in the FIFO while frozen";

    spectrumSettings().analyzerFreeze = false;
    analyzer->advanceFrame (frameSeconds);
    // A single frame after unfreezing must read everything that waited.
    EXPECT_EQ (post.getNumReady(), 0) << "unfreezing drains the FIFO";
    EXPECT_NE (analyzer->getPostFeed().getEngine().getCurve(), before) << "curve after unfreezing";
}

TEST_F (SpectrumAnalyzerTest, ASettingChangedWhileFrozenShowsOnTheNextFrame)
{
    // Counts the repaints the analyzer asks for.
    struct RepaintCounter : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        // Both invalidate overrides count every call and report success.
        bool invalidateAll() override { return ++count > 0; }
        bool invalidate (const juce::Rectangle<int>&) override { return ++count > 0; }
        void releaseResources() override {}
        int count = 0;
    };
    struct Row
    {
        const char* name;
        int mode;
        float range;
    };
    // Each row changes one setting while frozen: off, post only, or a 60 dB range in mode 0.
    const Row rows[] { { "Off", 3, 0.0f }, { "Show post only", 1, 0.0f }, { "Range: 60 dB", 0, 60.0f } };
    for (const auto& row : rows)
    {
        SetUp();
        run (0.5f);
        spectrumSettings().analyzerFreeze = true;
        for (int i = 0; i < 10; ++i)
            analyzer->advanceFrame (frameSeconds);

        auto* counter = new RepaintCounter();
        // The component takes ownership of the cached image, so counter is not deleted here.
        // Making the analyzer visible lets its repaint requests reach the counter.
        analyzer->setCachedComponentImage (counter);
        analyzer->setVisible (true);
        // The count is cleared after setVisible, so only the frames below are counted.
        counter->count = 0;
        analyzer->advanceFrame (frameSeconds);
        EXPECT_EQ (counter->count, 0) << row.name << ": a frozen frame with nothing changed repaints nothing";
        spectrumSettings().analyzerMode = row.mode;
        spectrumSettings().analyzerRange = row.range;
        analyzer->advanceFrame (frameSeconds);
        EXPECT_GT (counter->count, 0) << row.name << " while frozen: repaints on the next frame";
        spectrumSettings().reset();
    }
}

TEST_F (SpectrumAnalyzerTest, FasterSpeedsRiseAndFallSooner)
{
    // Shortfall below the steady level 0.15 s after the sine starts, and drop 0.15 s after it falls by 40 dB.
    float shortfall[3] {}, drop[3] {};
    for (int speed = 0; speed < 3; ++speed)
    {
        SetUp();
        postSine.amplitude = 0.5f;
        // The speed is set after SetUp, whose reset would undo it. The messages name 0 as slow, 1
        // as medium and 2 as fast.
        spectrumSettings().analyzerSpeed = speed;
        run (0.15f);
        const auto risen = maxLevel (analyzer->getPostFeed());
        run (1.0f);
        const auto steady = maxLevel (analyzer->getPostFeed());
        // From 0.5 to 0.005 is a 40 dB fall.
        postSine.amplitude = 0.005f;
        run (0.15f);
        // A larger shortfall means a slower rise, and a larger drop means a faster fall.
        shortfall[speed] = steady - risen;
        drop[speed] = steady - maxLevel (analyzer->getPostFeed());
    }
    EXPECT_GT (shortfall[0], shortfall[1]) << "slow rises less than medium";
    EXPECT_GT (shortfall[1], shortfall[2]) << "medium rises less than fast";
    EXPECT_LT (drop[0], drop[1]) << "slow falls less than medium";
    EXPECT_LT (drop[1], drop[2]) << "medium falls less than fast";
}

TEST_F (SpectrumAnalyzerTest, SettingsAreSharedByEveryAnalyzer)
{
    AnalyzerFifo otherPre, otherPost;
    SpectrumAnalyzer other (&otherPre, &otherPost);
    other.setBounds (0, 0, 300, 100);

    // The first analyzer's menu action writes the shared settings. The other analyzer must pick
    // them up on its own next frame without any call between them.
    auto menu = analyzer->createSettingsMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "Show pre only")
            it.getItem().action();
    other.advanceFrame (frameSeconds);
    EXPECT_TRUE (other.isPreShown());
    EXPECT_FALSE (other.isPostShown()) << "the other analyzer after \"Show pre only\" in the first one's menu";
    // Once its post feed is hidden, the other analyzer must release its post FIFO too.
    EXPECT_FALSE (otherPost.isActive());
}

TEST_F (SpectrumAnalyzerTest, ZeroWidthPullsNothing)
{
    // At zero width there are no points, so the frame leaves all samplesPerFrame samples in the
    // FIFO.
    analyzer->setBounds (0, 0, 0, 200);
    pushBlock (post, postSine.next (samplesPerFrame));
    analyzer->advanceFrame (frameSeconds);
    EXPECT_EQ (post.getNumReady(), samplesPerFrame);

    analyzer->setBounds (0, 0, 1, 200);
    // At 1 px the analyzer has a single point and reads the whole FIFO.
    analyzer->advanceFrame (frameSeconds);
    EXPECT_EQ (post.getNumReady(), 0);
    EXPECT_EQ (analyzer->getPostFeed().getEngine().getCurve().size(), 1u) << "points at 1 px width";
}

TEST_F (SpectrumAnalyzerTest, VerticalBlanksDoNothingWhileNotShowing)
{
    pushBlock (post, postSine.next (samplesPerFrame));
    // The analyzer was never made visible, so two blanks 20 ms apart must leave the block unread.
    analyzer->onVBlank (10.0);
    analyzer->onVBlank (10.02);
    EXPECT_EQ (post.getNumReady(), samplesPerFrame) << "samples waiting after two blanks of a hidden analyzer";
}

TEST_F (SpectrumAnalyzerTest, DestructionReleasesBothFifos)
{
    EXPECT_TRUE (pre.isActive());
    EXPECT_TRUE (post.isActive());
    analyzer.reset();
    EXPECT_FALSE (pre.isActive());
    EXPECT_FALSE (post.isActive());
}

TEST_F (SpectrumAnalyzerTest, ANewAnalyzerShowsNothingOfWhatTheClosedOneLeftUnread)
{
    run (0.5f);
    // One block per FIFO is left unread when SetUp destroys this analyzer.
    pushBlock (pre, preSine.next (samplesPerFrame));
    pushBlock (post, postSine.next (samplesPerFrame));
    SetUp(); // the editor closes with a frame unread and opens again, later
    SineSource silence { 1000.0, 0.0f };
    for (int i = 0; i < 10; ++i)
    {
        frame (silence, silence);
        // From its very first frame, the new analyzer must show nothing of the leftover 1 kHz
        // block, which would read near -6 dB.
        EXPECT_LT (maxLevel (analyzer->getPostFeed()), -100.0f) << "post curve, frame " << i << " of silence";
    }
}

TEST_F (SpectrumAnalyzerTest, ASampleRateChangeShowsNothingOfTheOldRateAtTheNewOne)
{
    run (1.0f);
    // The host goes on at 8 kHz: a sine of a sixth of the test rate's frequency there is 1 kHz again.
    pre.setSampleRate (8000.0);
    post.setSampleRate (8000.0);
    SineSource tone { 6000.0, 0.5f }, silence { 1000.0, 0.0f };
    // Where the 1 kHz sine of the old rate would land if its samples were read at the new one.
    const auto ghost = (size_t) (xOf (1000.0f * 8000.0f / 48000.0f) / 2.0f);
    const auto& engine = analyzer->getPostFeed().getEngine();
    for (int i = 0; i < 60; ++i)
    {
        // At 8 kHz, 133 samples is about one frame of the same duration.
        pushBlock (pre, silence.next (133));
        pushBlock (post, tone.next (133));
        analyzer->advanceFrame (frameSeconds);
        // ASSERT stops at the first frame that shows the old rate's sine in either the curve or
        // the peak hold.
        ASSERT_LT (engine.getCurve()[ghost], -60.0f) << "post curve at 167 Hz, frame " << i << " at 8 kHz";
        ASSERT_LT (engine.getPeakCurve()[ghost], -60.0f) << "post peak hold at 167 Hz, frame " << i << " at 8 kHz";
    }
    // After 60 frames the tone at the new rate must be drawn above -20 dB.
    EXPECT_GT (maxLevel (analyzer->getPostFeed()), -20.0f) << "the sine of the new rate is shown";
}

TEST_F (SpectrumAnalyzerTest, ARateThatIsNoNumberIsAnalysedAsTheLowestRate)
{
    pre.setSampleRate (std::numeric_limits<double>::quiet_NaN());
    post.setSampleRate (std::numeric_limits<double>::quiet_NaN());
    // At the 1000 Hz the analyzer takes instead, a sine of a tenth of the test rate is at 100 Hz.
    SineSource tone { spectrumTestRate / 10.0, 0.5f };
    for (int i = 0; i < 60; ++i)
    {
        pushBlock (pre, tone.next (samplesPerFrame));
        pushBlock (post, tone.next (samplesPerFrame));
        analyzer->advanceFrame (frameSeconds);
    }
    EXPECT_GT (maxLevel (analyzer->getPostFeed()), -60.0f) << "the sine is shown, far above the floor";
    analyzer->setHoverX (xOf (100.0f));
    // The readout frequency must also be computed with the 1000 Hz rate, within 1 Hz of 100.
    EXPECT_NEAR (analyzer->getHoveredPeak().frequency, 100.0f, 1.0f) << "readout at 1000 Hz";
}

TEST_F (SpectrumAnalyzerTest, HoverFindsThePeakNearTheMouse)
{
    run (1.0f);
    // A mouse 12 px right of the sine must still find its peak.
    analyzer->setHoverX (xOf (1000.0f) + 12.0f);
    const auto& peak = analyzer->getHoveredPeak();
    ASSERT_TRUE (peak.valid) << "readout 12 px right of a 1 kHz sine";
    // The readout must be within one FFT bin of the sine, and its level 20·log10(0.5) ≈ -6.02 dB.
    EXPECT_NEAR (peak.frequency, 1000.0f, binFrequency (1)) << "readout frequency";
    EXPECT_NEAR (peak.levelDb, -6.02f, 0.6f) << "readout level of a -6 dB sine";
    // The readout's x is the column of its own frequency, not the mouse position.
    EXPECT_NEAR (peak.x, xOf (peak.frequency), 1.0e-3f);

    // Small moves keep the readout exactly where it was.
    const auto held = peak;
    for (const auto dx : { -4.0f, 3.0f, 8.0f })
    {
        analyzer->setHoverX (xOf (1000.0f) + dx);
        // Analysis goes on for 0.15 s after each move, and the frequency must still match exactly.
        run (0.15f);
        EXPECT_EQ (analyzer->getHoveredPeak().frequency, held.frequency) << "after moving to " << dx << " px";
    }

    // nullopt means the mouse has left the plot, which clears the readout.
    analyzer->setHoverX (std::nullopt);
    EXPECT_FALSE (analyzer->getHoveredPeak().valid) << "readout after the mouse left";

    analyzer->setHoverX (xOf (100.0f));
    // At 100 Hz only the floor is near, so there is no peak to report.
    EXPECT_FALSE (analyzer->getHoveredPeak().valid) << "readout over the floor, far from any peak";
}

TEST_F (SpectrumAnalyzerTest, PeakHoldFadesInWhileHovered)
{
    analyzer->setPlotHovered (true);
    analyzer->advanceFrame (0.12f);
    // One 120 ms time constant of an exponential approach gives 1 - e^-1 ≈ 0.632.
    EXPECT_NEAR (analyzer->getPeakFade(), 1.0f - std::exp (-1.0f), 1.0e-4f) << "fade after one 120 ms time constant";
    analyzer->setPlotHovered (false);
    for (int i = 0; i < 90; ++i)
        analyzer->advanceFrame (frameSeconds);
    // After 90 frames (1.5 s) the fade must be exactly zero, not merely close to it.
    EXPECT_EQ (analyzer->getPeakFade(), 0.0f) << "fade 1.5 s after the mouse left";
}

TEST_F (SpectrumAnalyzerTest, FramesAllocateNothingAfterTheFirst)
{
    if (! kalvo::testing::ForbiddenCallCounter::isAvailable())
        GTEST_SKIP() << "allocations cannot be counted in this build";
    // Warm-up frames and a hover readout let any first-time allocation happen before counting
    // starts.
    run (0.1f);
    analyzer->setHoverX (xOf (1000.0f));
    const auto preBlock = preSine.next (samplesPerFrame), postBlock = postSine.next (samplesPerFrame);
    long allocations = 0;
    for (int i = 0; i < 30; ++i)
    {
        pushBlock (pre, preBlock);
        pushBlock (post, postBlock);
        // The counter lives only around advanceFrame, so pushing blocks into the FIFOs is not
        // counted.
        kalvo::testing::ForbiddenCallCounter counter;
        analyzer->advanceFrame (frameSeconds);
        allocations += counter.getCalls().allocations;
    }
    EXPECT_EQ (allocations, 0) << "allocations in 30 analysis frames";
}

TEST (SpectrumAnalyzerSingleFeed, DrawsItsOneFeedAsTheMainOne)
{
    spectrumSettings().reset();
    AnalyzerFifo fifo;
    // With no pre FIFO, the single feed is the post one.
    SpectrumAnalyzer analyzer (nullptr, &fifo);
    EXPECT_TRUE (analyzer.isPostShown());
    EXPECT_FALSE (analyzer.isPreShown());
    spectrumSettings().analyzerMode = 2;
    // Mode 2 would hide the post feed, but with no pre feed the post feed stays shown.
    EXPECT_TRUE (analyzer.isPostShown()) << "\"pre only\" with no pre FIFO shows the post feed";
    spectrumSettings().reset();
}
}
}

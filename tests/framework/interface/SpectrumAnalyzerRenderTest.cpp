/*
 * Renders the spectrum analyzer to images at 1x and 2x scale and checks chosen pixels against the
 * theme's colours: the grid lines, the filled post curve, the peak hold that fades in on hover,
 * and the faint pre feed. Each test feeds sine blocks through the FIFOs and advanceFrame, takes a
 * snapshot, then reads logical pixels through at, which maps them to device pixels for the current
 * scale. xOf and yOf give the expected column and row of a frequency or level, so the probes
 * follow the plot's log-frequency and dB layout. The shared spectrum settings are reset before and
 * after each test because every analyzer reads them.
 */
#include "RenderSupport.h"
#include "SpectrumSignals.h"

#include "framework/interface/SpectrumAnalyzer.h"
#include "framework/interface/SpectrumSettings.h"
#include "framework/interface/Theme.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
using namespace kalvo::test;

constexpr int width = 400, height = 180;

// Compared premultiplied, as the image stores them: faint colours keep little precision otherwise.
void expectColourNear (juce::Colour actual, juce::Colour expected, const std::string& what)
{
    // An expected colour with zero alpha would let a transparent pixel pass, so the test stops
    // here instead of comparing against an empty theme entry.
    ASSERT_GT (expected.getAlpha(), 0) << what << ": the theme is not filled";
    const auto a = actual.getPixelARGB(), e = expected.getPixelARGB();
    // Each channel may differ by at most 2 of 255, which absorbs antialiasing and the rounding of
    // blends.
    const auto near = [] (int x, int y) { return std::abs (x - y) <= 2; };
    EXPECT_TRUE (near (a.getAlpha(), e.getAlpha()) && near (a.getRed(), e.getRed()) && near (a.getGreen(), e.getGreen())
                 && near (a.getBlue(), e.getBlue()))
        << what << ": got " << actual.toDisplayString (true) << ", expected " << expected.toDisplayString (true);
}

class SpectrumAnalyzerRenderTest : public ::testing::TestWithParam<float>
{
protected:
    void SetUp() override
    {
        Accent accent;
        applySkin (productSkin, accent);
        spectrumSettings().reset();
        pre.setSampleRate (spectrumTestRate);
        post.setSampleRate (spectrumTestRate);
        analyzer.setBounds (0, 0, width, height);
    }
    void TearDown() override { spectrumSettings().reset(); }

    void run (float seconds)
    {
        // The frame count is truncated, and only the post FIFO gets signal, so the pre feed stays
        // silent in these renders.
        for (int i = 0; i < (int) (seconds / frameSeconds); ++i)
        {
            pushBlock (post, sine.next (samplesPerFrame));
            analyzer.advanceFrame (frameSeconds);
        }
    }

    juce::Image snapshot (const juce::String& name)
    {
        // The returned image keeps the analyzer's own transparency, so alpha probes see only what
        // it drew. The copy over backgroundDeep is only for the PNG, whose name ends in _x1 or
        // _x2.
        const auto image = analyzer.createComponentSnapshot (analyzer.getLocalBounds(), true, scale());
        // Written over the screen's ground, as it shows in the editor.
        juce::Image onScreen (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
        juce::Graphics g (onScreen);
        g.fillAll (screenTheme().backgroundDeep);
        g.drawImageAt (image, 0, 0);
        writePng (onScreen, name + "_x" + juce::String (juce::roundToInt (scale())));
        return image;
    }

    // The colour of the logical pixel (x, y): the device pixel at its top left.
    juce::Colour at (const juce::Image& image, float x, float y) const
    {
        // Truncation picks the top-left device pixel: at scale 2 the logical point (10, 5) reads
        // device pixel (20, 10).
        return image.getPixelAt ((int) (x * scale()), (int) (y * scale()));
    }

    // Maps 20 Hz to 20 kHz, a factor of 1000, logarithmically across the width and rounds to a
    // whole column: 1000 Hz gives round(400 × ln 50 / ln 1000) = round(226.5) = 227.
    static float xOf (float frequency) { return std::round (width * std::log (frequency / 20.0f) / std::log (1000.0f)); }
    static float yOf (float levelDb, float bottomDb = -84.0f)
    {
        // Linear in dB from +6 at the top to bottomDb at the bottom. With the default -84, the 90
        // dB span covers 180 px at 2 px per dB, so 0 dB lands on row 12 and -36 dB on row 84.
        return std::round ((6.0f - levelDb) * height / (6.0f - bottomDb));
    }
    float scale() const { return GetParam(); }

    AnalyzerFifo pre, post;
    SineSource sine { 1000.0, 0.5f };
    SpectrumAnalyzer analyzer { &pre, &post };
};

TEST_P (SpectrumAnalyzerRenderTest, GridLinesInTheirColours)
{
    const auto image = snapshot ("spectrum_grid");
    const auto& palette = screenTheme();
    // xOf(350) + 3 = 166 + 3 = 169, a column away from every vertical line, where the horizontal
    // lines can be probed on their own.
    const auto between = xOf (350.0f) + 3.0f; // no vertical line there
    expectColourNear (at (image, xOf (1000.0f), 70.0f), palette.tint.withMultipliedAlpha (0.85f), "1 kHz line");
    expectColourNear (at (image, xOf (300.0f), 70.0f), palette.tintSoft.withMultipliedAlpha (0.75f), "300 Hz line");
    expectColourNear (at (image, between, yOf (0.0f)), palette.tint.withMultipliedAlpha (0.85f), "0 dB line");
    expectColourNear (at (image, between, yOf (-36.0f)), palette.tintSoft.withMultipliedAlpha (0.9f), "-36 dB line");
    // Row 70 in that column lies between grid lines, and with no signal pushed nothing else draws
    // there.
    EXPECT_EQ (at (image, between, 70.0f).getAlpha(), 0) << "plot between the lines";
}

TEST_P (SpectrumAnalyzerRenderTest, RangeSetsTheBottomBelowTheTop)
{
    // A 60 dB range puts the bottom at 6 - 60 = -54 dB, so the -48 dB line moves from row 108 to
    // round(54 × 180 / 60) = 162.
    spectrumSettings().analyzerRange = 60.0f;
    const auto image = snapshot ("spectrum_range60");
    const auto between = xOf (350.0f) + 3.0f;
    expectColourNear (at (image, between, yOf (-48.0f, -54.0f)), screenTheme().tintSoft.withMultipliedAlpha (0.9f),
                      "-48 dB line with a 60 dB range");
    EXPECT_EQ (at (image, between, yOf (-48.0f)).getAlpha(), 0) << "where -48 dB lies without the range";
}

TEST_P (SpectrumAnalyzerRenderTest, PostFeedIsFilledUnderItsCurve)
{
    // The grid is turned off so its lines cannot add alpha to the probes.
    analyzer.showGrid = false;
    run (1.0f);
    const auto image = snapshot ("spectrum_sine");
    const auto peakColumn = xOf (1000.0f);
    // Row 49 is about -18.5 dB. That is below the -6 dB sine's peak, so the fill must cover it at
    // the peak column and be absent at 60 Hz, where only the floor lies.
    EXPECT_GT (at (image, peakColumn, height * 0.25f + 4.0f).getAlpha(), 60) << "fill under the 1 kHz peak";
    EXPECT_EQ (at (image, xOf (60.0f), height * 0.25f + 4.0f).getAlpha(), 0) << "above the floor far from the sine";
    // Row 2 is about +5 dB, above anything a -6 dB sine reaches.
    EXPECT_EQ (at (image, peakColumn, 2.0f).getAlpha(), 0) << "above the peak";
}

TEST_P (SpectrumAnalyzerRenderTest, PeakHoldShowsOnlyWhileHovered)
{
    analyzer.showGrid = false;
    run (1.0f);
    sine.amplitude = 0.005f;
    run (0.4f); // the curve falls at its release, the held peak at 9 dB/s
    spectrumSettings().analyzerFreeze = true; // only the fade moves from here on
    // Halving the column gives the curve point, and the test reads point i at column 2i + 1. For 1
    // kHz, column 227 gives point 113, which is read back at column 227.
    const auto point = (int) (xOf (1000.0f) / 2.0f);
    const auto heldY = yOf (analyzer.getPostFeed().getEngine().getPeakCurve()[(size_t) point]);
    // The held peak must sit at least 6 px above the curve, so the ±2 px probe around it cannot
    // catch the curve's own stroke or fill.
    ASSERT_LT (heldY + 6.0f, yOf (analyzer.getPostFeed().getEngine().getCurve()[(size_t) point])) << "peak above the curve";

    const auto unhovered = snapshot ("spectrum_peak_unhovered");
    // While frozen, the 40 hovered frames change only the peak-hold fade, so the two snapshots
    // differ in that alone.
    analyzer.setPlotHovered (true);
    for (int i = 0; i < 40; ++i)
        analyzer.advanceFrame (frameSeconds);
    const auto hovered = snapshot ("spectrum_peak_hovered");
    auto strongest = [&] (const juce::Image& image)
    {
        int alpha = 0;
        // Half-pixel steps over ±2 px reach every device row at scale 2. The strongest alpha is
        // kept so that an antialiased stroke split across rows still counts.
        for (auto dy = -2.0f; dy <= 2.0f; dy += 0.5f)
            alpha = std::max (alpha, (int) at (image, (float) point * 2.0f + 1.0f, heldY + dy).getAlpha());
        return alpha;
    };
    EXPECT_LT (strongest (unhovered), 10) << "peak hold without the mouse";
    EXPECT_GT (strongest (hovered), 60) << "peak hold while hovered";
}

TEST_P (SpectrumAnalyzerRenderTest, PreFeedIsFaintBesideThePostFeed)
{
    analyzer.showGrid = false;
    SineSource preSine { 200.0, 0.5f };
    // Each call sets the mode and adds 60 frames of a 200 Hz sine to the pre FIFO, carrying on
    // from whatever an earlier call left.
    auto probeUnderThePrePeak = [&] (int mode, const juce::String& name)
    {
        spectrumSettings().analyzerMode = mode;
        for (int i = 0; i < 60; ++i) // the post FIFO stays silent: only the pre feed draws
        {
            pushBlock (pre, preSine.next (samplesPerFrame));
            analyzer.advanceFrame (frameSeconds);
        }
        const auto& curve = analyzer.getPreFeed().getEngine().getCurve();
        // Index of the pre curve's loudest point, which is read back at column 2i + 1 as in the
        // peak-hold test.
        const auto point = (int) (std::max_element (curve.begin(), curve.end()) - curve.begin());
        // Below where the strokes to the neighbouring points cross the peak's column.
        const auto y = std::max (yOf (curve[(size_t) point - 1]), yOf (curve[(size_t) point + 1])) + 4.0f;
        return at (snapshot (name), (float) point * 2.0f + 1.0f, y);
    };
    const auto faint = probeUnderThePrePeak (0, "spectrum_pre_beside_post");
    // In mode 0 the pre feed is drawn beside the post feed as textBright at 4.5% alpha.
    expectColourNear (faint, screenTheme().textBright.withAlpha (0.045f), "pre fill while post is shown");
    // Mode 2 draws only the pre feed, and its fill must be far stronger, over 40 alpha.
    EXPECT_GT (probeUnderThePrePeak (2, "spectrum_pre_only").getAlpha(), 40) << "pre fill in \"pre only\"";
}

// Each test runs at scales 1 and 2, named x1 and x2 from the truncated scale.
INSTANTIATE_TEST_SUITE_P (Scales, SpectrumAnalyzerRenderTest, ::testing::Values (1.0f, 2.0f),
                          [] (const auto& row) { return "x" + std::to_string ((int) row.param); });
}
}

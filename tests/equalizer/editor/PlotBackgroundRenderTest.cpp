/*
 * Renders the plot background into an image and checks its pixels: opaque exactly within the plot,
 * faint rings over the black, darker toward the top-left, and the same on every render. The 1x
 * image is rendered once for the suite and shared by each test through a static pointer; the 2x
 * render is only written out as a PNG.
 */
#include "equalizer/editor/PlotBackground.h"
#include "framework/interface/Palette.h"
#include "tests/framework/interface/RenderSupport.h"

#include <gtest/gtest.h>

namespace quirn
{
namespace
{
constexpr int imageWidth = 640;
constexpr int imageHeight = 300;
const juce::Rectangle<float> plot { 20.0f, 20.0f, 600.0f, 260.0f };

juce::Image renderPlot (float scale)
{
    return kalvo::test::renderAt (imageWidth, imageHeight, scale,
                                  [] (juce::Graphics& g) { paintPlotBackground (g, plot); });
}

// Averages red, green and blue over every pixel of the region, giving a value from 0 to 255; the
// region must not be empty, since its area is the divisor.
float meanBrightness (const juce::Image& image, juce::Rectangle<int> region)
{
    double total = 0.0;
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            total += pixel.getRed() + pixel.getGreen() + pixel.getBlue();
        }
    return (float) (total / (3.0 * region.getWidth() * region.getHeight()));
}

class PlotBackgroundRender : public ::testing::Test
{
protected:
    // Runs once before the suite's tests; the image stays owned here until TearDownTestSuite
    // deletes it.
    static void SetUpTestSuite()
    {
        image = new juce::Image (renderPlot (1.0f));
        kalvo::test::writePng (*image, "plot_background");
        kalvo::test::writePng (renderPlot (2.0f), "plot_background_2x");
    }

    static void TearDownTestSuite()
    {
        delete image;
        image = nullptr;
    }

    static juce::Image* image;
};

juce::Image* PlotBackgroundRender::image = nullptr;

TEST_F (PlotBackgroundRender, FillsThePlotOpaqueAndNothingOutsideIt)
{
    const auto opaque = kalvo::test::paintedBounds (*image, 254);
    EXPECT_EQ (opaque, plot.toNearestInt()) << "opaque pixels cover exactly the plot " << plot.toString();
    EXPECT_EQ (kalvo::test::paintedBounds (*image), plot.toNearestInt())
        << "the rings below the plot are clipped to it";
}

TEST_F (PlotBackgroundRender, RingsShowFaintlyOverTheBlack)
{
    // Only red is read, across the 600 by 260 plot.
    int brightest = 0;
    for (int y = 20; y < 280; ++y)
        for (int x = 20; x < 620; ++x)
            brightest = std::max (brightest, (int) image->getPixelAt (x, y).getRed());
    EXPECT_GT (brightest, (int) kalvo::surfaceBlack.getRed()) << "some ring lifts the black";
    EXPECT_LT (brightest, 20) << "rings stay faint";
}

TEST_F (PlotBackgroundRender, DarkensTowardsTheTopLeftCorner)
{
    // Both regions are 60 by 40: one at the plot's top-left corner, one near its centre.
    const auto corner = meanBrightness (*image, { 20, 20, 60, 40 });
    const auto centre = meanBrightness (*image, { 290, 120, 60, 40 });
    EXPECT_LT (corner, centre) << "top-left " << corner << " is darker than the centre " << centre;
}

TEST_F (PlotBackgroundRender, SameAreaPaintsTheSamePixels)
{
    // A second render of the same area must match the shared image pixel for pixel.
    EXPECT_TRUE (kalvo::test::sameImage (*image, renderPlot (1.0f)));
}
}
}

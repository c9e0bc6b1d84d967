/*
 * Tests panel-card drawing. drawCard renders a chamfered plate with screws and a seeded texture
 * into a PanelCardCache image, at a render scale taken from the graphics context. It reuses that
 * image until the size, finish, seed index or scale changes enough. The fixture hosts a panel
 * inside a LiveResizeShell so live resizing can be shown to freeze the scale. Other tests call
 * renderCardImage directly to check its pixels, and pixelAlignedOrigin for whole-pixel placement.
 */
#include "LiveResizeShell.h"
#include "RenderSupport.h"

#include "framework/interface/CardRenderer.h"
#include "framework/interface/Drawing.h"
#include "framework/interface/PanelCard.h"

#include <gtest/gtest.h>

namespace kalvo::vesk
{
namespace
{
using Shell = kalvo::test::LiveResizeShell;

class PanelCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shell.setBounds (0, 0, 400, 300);
        shell.addAndMakeVisible (panel);
        panel.setBounds (20, 10, 300, 250);
    }

    void drawAt (float contextScale, juce::Rectangle<int> area = { 10, 10, 200, 150 }, Finish finish = Finish::Purple,
                 int seed = 11)
    {
        // The 100 px target is smaller than the card; these tests read only the cache, never the
        // target's pixels.
        juce::Image target (juce::Image::ARGB, 100, 100, true);
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (contextScale));
        drawCard (cache, g, panel, area, finish, seed);
    }

    Shell shell;
    juce::Component panel;
    PanelCardCache cache;
};

TEST (PanelCard, ChamferByWidth)
{
    EXPECT_EQ (cardChamfer (119), 12.0f);
    EXPECT_EQ (cardChamfer (120), 18.0f);
}

TEST (PanelCard, RenderScaleIsClampedTo2To4WithoutAShell)
{
    juce::Component loose;
    // Context scale 1 is raised to 2 and 5 lowered to 4, while 3 lies inside the range and is
    // kept.
    const std::pair<float, float> rows[] { { 1.0f, 2.0f }, { 3.0f, 3.0f }, { 5.0f, 4.0f } };
    for (const auto& [contextScale, expected] : rows)
    {
        juce::Image target (juce::Image::ARGB, 8, 8, true);
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (contextScale));
        EXPECT_FLOAT_EQ (cardRenderScale (g, loose), expected) << "context scale " << contextScale;
    }
}

TEST_F (PanelCardTest, SmallScaleChangesReuseTheImageLargerOnesRenderAgain)
{
    drawAt (2.0f);
    const auto first = cache.image;
    EXPECT_FLOAT_EQ (cache.scale, 2.0f);
    // The image is the area plus 32 px on every side, times the render scale: (200 + 64) × 2 = 528
    // pixels wide.
    EXPECT_EQ (first.getWidth(), juce::roundToInt ((200 + 64) * 2.0f));

    // A 0.25 % scale change keeps the cached image and a 1 % change does not, so the threshold
    // lies between them.
    drawAt (2.005f);
    EXPECT_TRUE (cache.image == first) << "2.0 to 2.005 reuses the cached image";
    drawAt (2.02f);
    EXPECT_FALSE (cache.image == first) << "2.0 to 2.02 renders again";
    EXPECT_FLOAT_EQ (cache.scale, 2.02f);
}

TEST_F (PanelCardTest, SizeFinishOrSeedChangesRenderAgain)
{
    drawAt (2.0f);
    const auto rendered = [this] { return cache.image; };
    auto previous = rendered();
    drawAt (2.0f, { 10, 10, 201, 150 });
    EXPECT_FALSE (rendered() == previous) << "width";
    previous = rendered();
    // The area moves to (30, 40) at the same size, so the cache keys on size and not position.
    drawAt (2.0f, { 30, 40, 201, 150 });
    EXPECT_TRUE (rendered() == previous) << "a move alone keeps the image";
    drawAt (2.0f, { 30, 40, 201, 150 }, Finish::Black);
    EXPECT_FALSE (rendered() == previous) << "finish";
    previous = rendered();
    drawAt (2.0f, { 30, 40, 201, 150 }, Finish::Black, 23);
    EXPECT_FALSE (rendered() == previous) << "seed index";
}

TEST_F (PanelCardTest, LiveResizeKeepsTheScaleCardsHad)
{
    drawAt (2.0f);
    // displayScale follows the scale cards render at, except while resizing is set.
    EXPECT_FLOAT_EQ (shell.displayScale, 2.0f);
    const auto before = cache.image;

    shell.resizing = true;
    drawAt (3.0f);
    EXPECT_TRUE (cache.image == before) << "not re-rendered while the shell resizes live";
    EXPECT_FLOAT_EQ (shell.displayScale, 2.0f);

    shell.resizing = false;
    drawAt (3.0f);
    EXPECT_FLOAT_EQ (shell.displayScale, 3.0f);
    EXPECT_FLOAT_EQ (cache.scale, 3.0f) << "re-rendered once the resize ends";
}

// A widget that shows a card, as the band panel and the output strip do.
class CardView final : public juce::Component
{
public:
    // The card is inset 40 px on each side of the view, so the 280 by 200 view has a clear band
    // around the plate and its shadow.
    void paint (juce::Graphics& g) override { drawCard (cache, g, *this, getLocalBounds().reduced (40), Finish::Purple, 37); }
    PanelCardCache cache;
};

TEST_F (PanelCardTest, ComponentSnapshotsAtScale1And2ShowTheCard)
{
    CardView view;
    shell.addAndMakeVisible (view);
    view.setBounds (0, 0, 280, 200);
    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto image = view.createComponentSnapshot (view.getLocalBounds(), true, scale);
        test::writePng (image, "card-view-scale" + juce::String ((int) scale));
        // Snapshot scale 1 still renders the card at 2, the low end of the clamp.
        EXPECT_FLOAT_EQ (view.cache.scale, 2.0f) << "cards render at 2 at least, snapshot scale " << scale;
        const auto centre = image.getPixelAt (juce::roundToInt (140 * scale), juce::roundToInt (100 * scale));
        EXPECT_EQ (centre.getAlpha(), 255) << "snapshot scale " << scale;
        EXPECT_GT (centre.getBlue(), centre.getGreen()) << "purple plate, snapshot scale " << scale;
        // Pixel (1, 1) lies 39 px outside the card's edge, beyond its shadow.
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0) << "outside the card and its shadow, snapshot scale " << scale;
    }
}

TEST (PixelAlignment, ImageStartsOnAWholePixelOfTheTopLevelComponent)
{
    juce::Component top, child;
    top.setBounds (0, 0, 100, 100);
    top.addAndMakeVisible (child);
    child.setBounds (8, 3, 50, 50);
    // The child's origin (8, 3) plus the point (1, 1) is (9, 4) in the top component. At 2.5 that
    // is pixel (22.5, 10), so x moves to 23 / 2.5 - 8 = 1.2 and y stays at 1.
    const auto origin = kalvo::pixelAlignedOrigin (child, { 1, 1 }, 2.5f);
    EXPECT_NEAR (origin.x, 1.2f, 1.0e-5f) << "x 9 at scale 2.5 is pixel 22.5, moved to 23";
    EXPECT_NEAR (origin.y, 1.0f, 1.0e-5f) << "y 4 at scale 2.5 is pixel 10, already whole";
    EXPECT_NEAR ((origin.x + 8.0f) * 2.5f, std::round ((origin.x + 8.0f) * 2.5f), 1.0e-4f);
}

TEST (CardImage, SameSeedSameImageOtherSeedOtherTexture)
{
    const auto render = [] (int seed, Finish finish) {
        // Every other argument is fixed, so seed and finish are the only inputs that vary; 18 is
        // the chamfer.
        return renderCardImage ({ 160, 120 }, 2.0f, finish, seed, { 48.0f, 6.4f }, 18.0f);
    };
    const auto main = render (11, Finish::Purple);
    EXPECT_TRUE (test::sameImage (main, render (11, Finish::Purple))) << "re-rendering gives an identical image";
    EXPECT_FALSE (test::sameImage (main, render (23, Finish::Purple))) << "seeds 11 and 23 differ";
}

TEST (CardImage, ShapeFinishAndScrews)
{
    const auto scale = 2.0f;
    const juce::Point<int> size (300, 200);
    const auto purple = renderCardImage (size, scale, Finish::Purple, 11, { 90.0f, 6.4f }, 18.0f);
    const auto black = renderCardImage (size, scale, Finish::Black, 37, { 90.0f, 6.4f }, 18.0f);
    test::writePng (purple, "card-purple-300x200-scale2");
    test::writePng (black, "card-black-300x200-scale2");

    // renderCardImage adds the same 32 px per side before scaling as the cached image above.
    EXPECT_EQ (purple.getWidth(), (300 + 64) * 2);
    EXPECT_EQ (purple.getHeight(), (200 + 64) * 2);

    // px maps a card coordinate to an image pixel by skipping the 32 px margin and then scaling,
    // so card x 150 is image pixel 364.
    const auto px = [scale] (float cardPixels) { return juce::roundToInt ((32.0f + cardPixels) * scale); };
    const auto centre = purple.getPixelAt (px (150.0f), px (100.0f));
    EXPECT_EQ (centre.getAlpha(), 255) << "the plate is opaque";
    EXPECT_GT (centre.getBlue(), centre.getGreen() + 8) << "purple finish";
    const auto neutral = black.getPixelAt (px (150.0f), px (100.0f));
    // Blue and red within 12 levels of each other rule out a coloured tint.
    EXPECT_LT (std::abs ((int) neutral.getBlue() - (int) neutral.getRed()), 12) << "black finish is neutral";

    // The chamfer cuts 18 units (14.4 px) off each corner: its tip shows only the shadow.
    EXPECT_LT (purple.getPixelAt (px (1.0f), px (1.0f)).getAlpha(), 255);
    EXPECT_EQ (purple.getPixelAt (px (14.4f), px (1.0f)).getAlpha(), 255);

    // Screw sockets 14 units in from each corner are near black.
    for (const auto screw : { juce::Point<float> (11.2f, 11.2f), juce::Point<float> (288.8f, 11.2f),
                              juce::Point<float> (11.2f, 188.8f), juce::Point<float> (288.8f, 188.8f) })
        EXPECT_LT (purple.getPixelAt (px (screw.x), px (screw.y)).getBrightness(), 0.1f) << screw.toString();
}

TEST (CardImage, DegenerateSizesMakeAtLeastOnePixel)
{
    // A 0 by 0 card with an empty point argument must still give an image with real pixels.
    const auto tiny = renderCardImage ({ 0, 0 }, 2.0f, Finish::Black, 11, {}, 12.0f);
    EXPECT_GE (tiny.getWidth(), 1);
    EXPECT_GE (tiny.getHeight(), 1);
}
}
}

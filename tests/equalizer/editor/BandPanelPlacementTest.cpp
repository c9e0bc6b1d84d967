/*
 * Checks where a band panel puts its card and plate, how the card slides, which points take the
 * mouse, and how a bypassed band is drawn. Each test starts from the fixture's 1000 x 336 panel,
 * gives a node box through bandBoundsProvider or a node x through nodeXProvider, and calls setBand
 * to show a band. Sliding is driven by hand: timerCallback picks a new target, and
 * animatePanelSlide, given explicit timestamps, moves the card toward it. Parameters change
 * through setFromHost, as a host would change them.
 */
#include "BandPanelFixture.h"
#include "tests/framework/interface/RenderSupport.h"

#include "equalizer/editor/CardArea.h"
#include "equalizer/editor/CardPlacement.h"
#include "equalizer/engine/FilterSettings.h"

namespace quirn::test
{
namespace
{
// One placement row: the node's box, the band's dynamics range and the card's rounded left edge
// expected right after setBand.
struct PanelPlacementCase
{
    const char* name;
    juce::Rectangle<float> band;
    // Written to the band's dyn parameter; at -6 the card is raised by the plate, so even a node
    // box ending at y 70 still moves it.
    float range;
    // 306 is the centred 305.5 rounded; 81 ends the 389 px card 10 px left of a node starting at x
    // 480, and 241 does the same for a node at 640.
    int expectedX;
};

class BandPanelPlacement : public BandPanelFixture, public ::testing::WithParamInterface<PanelPlacementCase>
{
};

TEST_P (BandPanelPlacement, CardStepsAsideForTheSelectedNode)
{
    const auto& c = GetParam();
    setFromHost (0, "dyn", c.range);
    panel.bandBoundsProvider = [&] { return c.band; };
    panel.setBand (0);
    EXPECT_EQ (panel.getCardBounds().getX(), c.expectedX) << c.name << ": a band shown in a hidden panel is placed at once";
    // The type dropdown sits 18 px in from the card's left edge, so it moves with every placement.
    EXPECT_EQ (panel.getTypeDropdown().getX(), c.expectedX + 18) << c.name << ": the controls follow the card";
}

// The centred card spans 305.5..694.5; its top is 179, or 32 over the dynamics plate.
INSTANTIATE_TEST_SUITE_P (
    NodePositions, BandPanelPlacement,
    ::testing::Values (PanelPlacementCase { "FarLeftNode", { 40, 150, 40, 40 }, 0.0f, 306 },
                       PanelPlacementCase { "NodeOverTheCardGoesLeftOnATie", { 480, 150, 40, 40 }, 0.0f, 81 },
                       PanelPlacementCase { "NodeOverTheRightHalf", { 640, 150, 40, 40 }, 0.0f, 241 },
                       PanelPlacementCase { "HighNodeOverAStaticCard", { 480, 100, 40, 50 }, 0.0f, 306 },
                       PanelPlacementCase { "HighNodeOverACardRaisedByThePlate", { 480, 20, 40, 50 }, -6.0f, 81 }),
    [] (const auto& row) { return std::string (row.param.name); });

using BandPanelSlide = BandPanelFixture;

TEST_F (BandPanelSlide, AVisibleCardSlidesToItsNewPlace)
{
    // The lambda captures the box by reference, so reassigning the box later moves the node that
    // the provider reports.
    juce::Rectangle<float> box { 40, 150, 40, 40 };
    panel.bandBoundsProvider = [&] { return box; };
    panel.setBand (0);
    // The node at 40..80 is clear of the centred card at 305.5..694.5, so the card stays centred
    // and rounds to 306.
    ASSERT_EQ (panel.getCardBounds().getX(), 306);

    double now = 10.0;
    // Frames are stamped by hand from 10 s, so each later step covers exactly 1/60 s.
    panel.animatePanelSlide (now);
    box = { 480, 150, 40, 40 };
    // The node now sits over the card; timerCallback takes the new target of 81 but leaves the
    // drawn card where it was.
    panel.timerCallback();
    EXPECT_EQ (panel.getCardBounds().getX(), 306) << "the timer only aims the card";

    const auto changesBefore = placementChanges;
    panel.animatePanelSlide (now += 1.0 / 60.0);
    // The ease has a 110 ms time constant over a 16.67 ms frame: 1 - exp(-0.1515) is about 0.141,
    // so the card moves about 31.6 px from 305.5 to about 273.9, which rounds to 274.
    const auto firstStep = 305.5f + (81.0f - 305.5f) * (1.0f - std::exp (-1000.0f / 60.0f / 110.0f));
    EXPECT_EQ (panel.getCardBounds().getX(), juce::roundToInt (firstStep)) << "one frame of the 110 ms ease";
    EXPECT_GT (placementChanges, changesBefore) << "a moved card reports its placement";

    // 120 frames at 60 Hz are two seconds, about 18 time constants, enough for the rounded edge to
    // reach 81.
    for (int frame = 0; frame < 120; ++frame)
        panel.animatePanelSlide (now += 1.0 / 60.0);
    EXPECT_EQ (panel.getCardBounds().getX(), 81) << "after two seconds the card has landed";
    const auto changesAtRest = placementChanges;
    // One more frame with the card already at its target must not fire onPlacementChanged.
    panel.animatePanelSlide (now += 1.0 / 60.0);
    EXPECT_EQ (placementChanges, changesAtRest) << "a card at rest reports nothing";

    // The provider still returns the same box for band 1, so its target is also 81; the card keeps
    // its place instead of being placed afresh.
    panel.setBand (1);
    EXPECT_EQ (panel.getCardBounds().getX(), 81) << "a band change in a visible panel does not jump";
}

TEST_F (BandPanelSlide, NarrowPanelCentresTheCardButKeepsThePlateInside)
{
    setFromHost (0, "dyn", -6.0f);
    // At 300 px the 389 px card centres at (300 - 389) / 2 = -44.5.
    panel.setBounds (0, 0, 300, panelHeight);
    panel.setBand (0);
    EXPECT_EQ (panel.getCardBounds().getX(), juce::roundToInt (-44.5f));
    // Unlike the card, the plate is clamped to the 8 px margin.
    EXPECT_EQ (panel.getDynamicsPlateBounds().getX(), 8) << "the plate never starts left of x 8";
}

using BandPanelMouse = BandPanelFixture;

// Turns a rectangle list into strings, so two lists compare in order and a failure prints every
// rectangle.
std::vector<juce::String> rectanglesOf (const juce::RectangleList<int>& list)
{
    std::vector<juce::String> rectangles;
    for (const auto& r : list)
        rectangles.push_back (r.toString());
    return rectangles;
}

TEST_F (BandPanelMouse, OnlyTheCardsTakeTheMouse)
{
    // No band is set yet, so every click passes through the panel.
    EXPECT_FALSE (panel.hitTest (500, 250)) << "a hidden panel takes nothing";
    panel.setBand (0);
    const auto card = panel.getCardBounds();
    EXPECT_TRUE (panel.hitTest (card.getCentreX(), card.getCentreY()));
    // The card's exact top-left pixel takes the mouse, although getCoveredAreas cuts that corner.
    EXPECT_TRUE (panel.hitTest (card.getX(), card.getY()));
    EXPECT_FALSE (panel.hitTest (card.getX() - 1, card.getCentreY())) << "left of the card reaches the display";
    EXPECT_FALSE (panel.hitTest (card.getCentreX(), card.getY() - 1)) << "above the card reaches the display";
    EXPECT_FALSE (panel.hitTest (5, 5));

    // setComp(true) shows the dynamics plate, which then takes clicks as well.
    panel.setComp (true);
    const auto plate = panel.getDynamicsPlateBounds();
    EXPECT_TRUE (panel.hitTest (plate.getCentreX(), plate.getCentreY())) << "the shown plate takes the mouse";
    // getBottom is one past the plate's last row, so this probes the first point outside it.
    EXPECT_FALSE (panel.hitTest (plate.getCentreX(), plate.getBottom())) << "below the plate does not";
}

TEST_F (BandPanelMouse, ReportsTheAreasItsCardsCover)
{
    EXPECT_TRUE (panel.getCoveredAreas().isEmpty()) << "hidden: nothing covered";
    panel.setBand (0);
    juce::RectangleList<int> expected;
    // addCardArea is the helper that CardAreaTest checks, so the expected list is the card minus
    // its cut corners.
    addCardArea (expected, panel.getCardBounds());
    EXPECT_EQ (rectanglesOf (panel.getCoveredAreas()), rectanglesOf (expected)) << "the card without its corners";
    EXPECT_FALSE (panel.getCoveredAreas().containsPoint (panel.getCardBounds().getTopLeft())) << "a cut corner is not covered";
    // With no node box, the card sits centred at x 306 (305.5 rounded) with its top at 179.
    EXPECT_EQ (panel.getCardBounds(), juce::Rectangle<int> (306, 179, bandCardWidth, bandCardHeight));

    panel.setComp (true);
    juce::RectangleList<int> withPlate;
    addCardArea (withPlate, panel.getCardBounds());
    addCardArea (withPlate, panel.getDynamicsPlateBounds());
    EXPECT_EQ (rectanglesOf (panel.getCoveredAreas()), rectanglesOf (withPlate)) << "card and plate";
    EXPECT_EQ (panel.getDynamicsPlateBounds(), juce::Rectangle<int> (328, 179, 344, 133));

    // Band -1 hides the panel again, which clears every covered area.
    panel.setBand (-1);
    EXPECT_TRUE (panel.getCoveredAreas().isEmpty());
}

TEST_F (BandPanelMouse, PointerNotchStaysOverTheCard)
{
    panel.setBand (0);
    const auto card = panel.getCardBounds().toFloat();
    // The notch is 12 x 7 and centred on the node's x (500 - 6 = 494); its top is 8 px above the
    // card, so it ends 1 px short of the card's top.
    EXPECT_EQ (panel.getPointerBounds (500.0f), juce::Rectangle<float> (494.0f, card.getY() - 8.0f, 12.0f, 7.0f));
    // A node at x 0 is clamped so the notch centre stays 24 px inside the card; 365 = 389 - 24
    // gives the same inset at the right end.
    EXPECT_EQ (panel.getPointerBounds (0.0f).getX(), card.getX() + 24.0f - 6.0f) << "clamped 24 px inside the left end";
    EXPECT_EQ (panel.getPointerBounds (2000.0f).getX(), card.getX() + 365.0f - 6.0f) << "and the right end";
}

class BandPanelRender : public BandPanelFixture
{
protected:
    // Renders the whole panel with its children at scale 1, so image pixels map one to one onto
    // panel coordinates.
    juce::Image snapshot() { return panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f); }

    // Mean HSB brightness, from 0 to 1, over the area's pixels.
    static float brightnessIn (const juce::Image& image, juce::Rectangle<int> area)
    {
        float sum = 0.0f;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                sum += image.getPixelAt (x, y).getBrightness();
        return sum / (float) (area.getWidth() * area.getHeight());
    }
};

TEST_F (BandPanelRender, ABypassedBandDimsItsCardButNotItsKey)
{
    panel.nodeXProvider = [] { return 500.0f; };
    panel.setBand (0);
    const auto active = snapshot();
    auto& key = panel.getBypassKey();
    // The key's lit provider is swapped for one that is always lit, giving a reference image of a
    // lit key on an unshaded card, and is then restored.
    const auto litProvider = key.litProvider;
    key.litProvider = [] { return true; };
    const auto litWithoutShade = snapshot();
    key.litProvider = litProvider;

    // byp is set to 1 as a host would set it; timerCallback runs before the next snapshot so the
    // panel picks up the change.
    setFromHost (0, "byp", 1.0f);
    panel.timerCallback();
    const auto bypassed = snapshot();
    // Saves the bypassed image under that name so it can be looked at.
    kalvo::test::writePng (bypassed, "bandpanel-bypassed");

    // A 60 x 16 patch, 30 px in from the card's left edge and 15 px down from its top, taken as
    // the caption area.
    const auto caption = juce::Rectangle<int> (panel.getCardBounds().getX() + 30, panel.getCardBounds().getY() + 15, 60, 16);
    EXPECT_LT (brightnessIn (bypassed, caption), 0.7f * brightnessIn (active, caption)) << "the card is shaded";
    // Expanded by 1 px so that any shade over the key's border also counts.
    const auto keyArea = key.getBounds().expanded (1);
    EXPECT_NEAR (brightnessIn (bypassed, keyArea), brightnessIn (litWithoutShade, keyArea), 1.0e-3f)
        << "the lit Bypass key is not shaded";

    const auto notch = panel.getPointerBounds (500.0f);
    // Samples the notch's last row at its centre x, rounded to whole pixels.
    const auto tip = active.getPixelAt (juce::roundToInt (notch.getCentreX()), juce::roundToInt (notch.getBottom() - 1.0f));
    EXPECT_GT (tip.getBrightness(), 0.9f) << "the pearl-white notch points at the node";
    // (5, 5) lies outside both the card and the plate.
    EXPECT_EQ (active.getPixelAt (5, 5).getAlpha(), 0) << "nothing is painted off the cards";
}
}
}

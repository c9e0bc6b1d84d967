/*
 * Tests the plugin look-and-feel in two ways: by asking its layout methods for menu item sizes and
 * tooltip bounds, and by painting menu items, the corner resizer, a button face and a tooltip into
 * images through test::renderAt and sampling single pixels. Before each test, the fixture applies
 * productSkin with a default Accent and then updates the look-and-feel's colours, so expected
 * colours can be read from theme(). Some renders are also saved with writePng for inspection. The
 * last test checks that sharedLookAndFeel hands out one instance that lives only while an owner
 * holds it.
 */
#include "RenderSupport.h"

#include "framework/interface/Fonts.h"
#include "framework/interface/SharedLookAndFeel.h"
#include "framework/interface/Theme.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
class LookAndFeelTest : public ::testing::Test
{
protected:
    // The skin is applied before the colour update so that the look-and-feel under test and the
    // theme() values the tests compare against come from the same skin.
    void SetUp() override
    {
        Accent accent;
        applySkin (productSkin, accent);
        updateLookAndFeelColours (lookAndFeel);
    }

    // Paints one 30-high item labelled "Colour" at scale 1. The literal false is the separator
    // flag, and both the icon and the text colour pointers are null.
    juce::Image renderMenuItem (int width, bool active, bool highlighted, bool ticked, bool subMenu,
                                const juce::String& shortcut = {})
    {
        return test::renderAt (width, 30, 1.0f, [&] (juce::Graphics& g) {
            lookAndFeel.drawPopupMenuItem (g, { 0, 0, width, 30 }, false, active, highlighted, ticked, subMenu, "Colour",
                                           shortcut, nullptr, nullptr);
        });
    }

    LookAndFeel lookAndFeel;
};

TEST_F (LookAndFeelTest, MenuItemSizes)
{
    int w = 0, h = 0;
    // Empty text with the separator flag set: whatever the standard height of 24, a separator
    // measures 50 by 9.
    lookAndFeel.getIdealPopupMenuItemSize ({}, true, 24, w, h);
    EXPECT_EQ (w, 50);
    EXPECT_EQ (h, 9);

    lookAndFeel.getIdealPopupMenuItemSize ("Load preset", false, 17, w, h);
    EXPECT_EQ (h, 30) << "items are 30 high whatever the standard height";
    // The width is the text width in interFont (13, 2), rounded up, plus 56 for the tick column
    // and padding.
    EXPECT_EQ (w, (int) std::ceil (interFont (13.0f, 2).getStringWidthFloat ("Load preset")) + 56);
    EXPECT_GT (w, (int) std::ceil (interFont (13.0f, 0).getStringWidthFloat ("Load preset")) + 56)
        << "measured in SemiBold so that a ticked item fits";
    EXPECT_EQ (lookAndFeel.getPopupMenuBorderSize(), 6);
}

// One mouse position inside a 1000 by 800 parent, and the side the tooltip is expected to open
// towards.
struct TooltipRow
{
    const char* name;
    juce::Point<int> mouse;
    bool opensLeft, opensUp;
};

TEST_F (LookAndFeelTest, TooltipOpensTowardsTheRoomierSide)
{
    const juce::Rectangle<int> parent (0, 0, 1000, 800);
    const TooltipRow rows[] { { "top left", { 100, 100 }, false, false },
                              { "top right", { 900, 100 }, true, false },
                              { "bottom left", { 100, 700 }, false, true },
                              { "bottom right", { 900, 700 }, true, true } };
    const auto font = interFont (12.5f, 0);
    // Size expected in every row: the "Undo" text width rounded up plus 24, and the font height
    // rounded up plus 14.
    const auto w = (int) std::ceil (font.getStringWidthFloat ("Undo")) + 24;
    const auto h = (int) std::ceil (font.getHeight()) + 14;
    for (const auto& row : rows)
    {
        const auto bounds = lookAndFeel.getTooltipBounds ("Undo", row.mouse, parent);
        EXPECT_EQ (bounds.getWidth(), w) << row.name;
        EXPECT_EQ (bounds.getHeight(), h) << row.name;
        // For example, at (100, 100) the box starts at x 124 and y 106; at (900, 700) it ends 12
        // px left of and 6 px above the mouse.
        EXPECT_EQ (bounds.getX(), row.opensLeft ? row.mouse.x - w - 12 : row.mouse.x + 24) << row.name;
        EXPECT_EQ (bounds.getY(), row.opensUp ? row.mouse.y - h - 6 : row.mouse.y + 6) << row.name;
    }
}

TEST_F (LookAndFeelTest, TooltipIsAtMost360WideAndStaysInsideItsParent)
{
    // Four repeats of the sentence are far wider than 360, so the width is clamped to exactly 360.
    const auto longText = juce::String::repeatedString ("Match: level the output to the loudness of the input, ", 4);
    EXPECT_EQ (lookAndFeel.getTooltipBounds (longText, { 10, 10 }, { 0, 0, 1000, 800 }).getWidth(), 360);

    const juce::Rectangle<int> parent (50, 40, 400, 300);
    const auto nearEdge = lookAndFeel.getTooltipBounds ("Redo the last change", { 60, 45 }, parent);
    EXPECT_TRUE (parent.contains (nearEdge)) << nearEdge.toString();

    // A 40 by 10 parent is smaller than any tooltip, so the bounds shrink to the whole parent.
    const juce::Rectangle<int> tiny (0, 0, 40, 10);
    const auto clipped = lookAndFeel.getTooltipBounds ("Redo", { 5, 5 }, tiny);
    EXPECT_EQ (clipped, tiny) << "never larger than the parent";
}

TEST_F (LookAndFeelTest, HighlightedMenuItemFillsOnlyWhenActive)
{
    const auto active = renderMenuItem (200, true, true, false, false);
    const auto inactive = renderMenuItem (200, false, true, false, false);
    test::writePng (active, "menu-item-highlighted");
    // A pixel inside the item box but right of the text.
    EXPECT_EQ (active.getPixelAt (190, 15).getAlpha(), juce::Colour (0xffd8ccff).withAlpha (0.16f).getAlpha());
    EXPECT_EQ (inactive.getPixelAt (190, 15).getAlpha(), 0);
}

TEST_F (LookAndFeelTest, NarrowMenuItemShowsNothingButItsHighlight)
{
    // At 28 px wide, the tick, submenu arrow, text and shortcut are all dropped. What remains must
    // match, pixel for pixel, a 20 by 28 rounded rectangle in selectionColour, inset 4 px from the
    // sides and 1 px from the top.
    const auto narrow = renderMenuItem (28, true, true, true, true, "Ctrl+Z");
    const auto plain = test::renderAt (28, 30, 1.0f, [&] (juce::Graphics& g) {
        g.setColour (selectionColour (theme()));
        g.fillRoundedRectangle ({ 4.0f, 1.0f, 20.0f, 28.0f }, 5.0f);
    });
    EXPECT_TRUE (test::sameImage (narrow, plain));
}

TEST_F (LookAndFeelTest, TickedItemShowsTheAccentDot)
{
    const auto ticked = renderMenuItem (200, true, false, true, false);
    test::writePng (ticked, "menu-item-ticked");
    // The tick column spans x 14..26; its dot is centred at (20, 15).
    const auto dot = ticked.getPixelAt (20, 15);
    // An opaque dot with more blue than green shows the accent gradient; the unticked item leaves
    // the same pixel empty.
    EXPECT_GT (dot.getAlpha(), 200);
    EXPECT_GT (dot.getBlue(), dot.getGreen()) << "lavender to blue gradient";
    EXPECT_EQ (renderMenuItem (200, true, false, false, false).getPixelAt (20, 15).getAlpha(), 0);
}

TEST_F (LookAndFeelTest, CornerResizerDotsBrightenWhileHovered)
{
    const auto paintResizer = [&] (bool hovered) {
        return test::renderAt (20, 20, 1.0f,
                               [&] (juce::Graphics& g) { lookAndFeel.drawCornerResizer (g, 20, 20, hovered, false); });
    };
    const auto idle = paintResizer (false), hovered = paintResizer (true);
    // The three dots of a 20 by 20 resizer; each must be more opaque when hovered than when idle.
    for (const auto dot : { juce::Point<int> (14, 14), juce::Point<int> (9, 14), juce::Point<int> (14, 9) })
        EXPECT_GT (hovered.getPixelAt (dot.x, dot.y).getAlpha(), idle.getPixelAt (dot.x, dot.y).getAlpha())
            << dot.toString();
    EXPECT_EQ (idle.getPixelAt (9, 9).getAlpha(), 0) << "no fourth dot";
}

TEST_F (LookAndFeelTest, ButtonFaceFollowsPressAndHoverNotItsColour)
{
    juce::TextButton button ("OK");
    button.setSize (60, 24);
    const auto face = [&] (bool highlighted, bool down) {
        return test::renderAt (60, 24, 1.0f, [&] (juce::Graphics& g) {
                   // Red is passed as the button colour, yet the sampled centre pixel must equal
                   // theme colours: controlFill when idle, controlHover when hovered, panelFill
                   // when pressed.
                   lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, highlighted, down);
               }).getPixelAt (30, 12);
    };
    EXPECT_EQ (face (false, false), theme().controlFill);
    EXPECT_EQ (face (true, false), theme().controlHover);
    EXPECT_EQ (face (true, true), theme().panelFill);
}

TEST_F (LookAndFeelTest, TooltipRendersPanelOutlineAndText)
{
    // At scale 2 the image is 240 by 56 pixels, so (200, 28) is at logical (100, 14), and the text
    // scan from x 24 covers logical x 12 to 45.
    const auto image = test::renderAt (120, 28, 2.0f, [&] (juce::Graphics& g) { lookAndFeel.drawTooltip (g, "Undo", 120, 28); });
    test::writePng (image, "tooltip-scale2");
    EXPECT_EQ (image.getPixelAt (200, 28), theme().panelFill) << "panel fill right of the text";
    bool textFound = false;
    for (int x = 24; x < 90 && ! textFound; ++x)
        for (int y = 10; y < 46 && ! textFound; ++y)
            textFound = image.getPixelAt (x, y).getBrightness() > 0.6f;
    EXPECT_TRUE (textFound) << "tooltip text drawn at 12 px from the left";
}

TEST (SharedLookAndFeel, OneInstanceLivesWhileAnyOwnerHoldsIt)
{
    // The weak pointer watches the instance without owning it, so it expires exactly when the last
    // shared owner goes away.
    std::weak_ptr<LookAndFeel> watcher;
    {
        auto first = sharedLookAndFeel();
        auto second = sharedLookAndFeel();
        EXPECT_EQ (first, second) << "two editors share one look-and-feel";
        watcher = first;
        first.reset();
        EXPECT_FALSE (watcher.expired()) << "closing one editor keeps it";
    }
    EXPECT_TRUE (watcher.expired()) << "closing the last editor destroys it";

    // Once the old instance is gone, this call creates a new one, which must already carry the
    // theme's colours.
    auto fresh = sharedLookAndFeel();
    EXPECT_EQ (fresh->findColour (juce::PopupMenu::backgroundColourId), theme().panelFill)
        << "a new instance takes the theme's colours";
}
}
}

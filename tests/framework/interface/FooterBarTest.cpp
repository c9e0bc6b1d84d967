/*
 * Tests FooterBar. It shows the help text of the control under the mouse, reaching up to an
 * ancestor when the hovered child has none, and otherwise a long or short hint chosen by width.
 * Items line up from the right, and a text area takes the room that is left, with long help
 * wrapping. The fixture builds an 1100 by 400 content component with the footer in its bottom 32
 * px. It also builds synthetic mouse events and counts inked rows in snapshots.
 */
#include "RenderSupport.h"

#include "framework/interface/FooterBar.h"
#include "framework/interface/Fonts.h"
#include "framework/interface/HelpText.h"
#include "framework/interface/Theme.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
/** Content with an undo button (whose inner field carries no help of its own), an empty area and the footer. */
class FooterFixture : public ::testing::Test
{
protected:
    // The skin is applied before any painting; the footer sits at y 368 with height 32, the bottom
    // strip of the 400 px content.
    FooterFixture()
    {
        Accent accent;
        applySkin (productSkin, accent);
        content.setSize (1100, 400);
        content.addAndMakeVisible (undoButton);
        undoButton.addAndMakeVisible (innerField);
        setHelp (undoButton, "Undo");
        content.addAndMakeVisible (footer);
        footer.setBounds (0, 368, 1100, 32);
    }

    // Builds an event that names the given component as both event component and originator, at
    // position zero, with zero pressure and the current time, so the footer can be fed hovers
    // directly.
    juce::MouseEvent over (juce::Component& component)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                 now, {}, now, 0, false };
    }

    /** The rows of the text area that hold text brighter than the footer's ground. */
    int inkRows (float scale)
    {
        // The text area is scaled into snapshot pixels; a row counts once if any of its pixels is
        // brighter than 0.35, and the break moves on to the next row.
        const auto image = footer.createComponentSnapshot (footer.getLocalBounds(), true, scale);
        const auto area = (footer.getTextArea().toFloat() * scale).getSmallestIntegerContainer();
        int rows = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.35f)
                {
                    ++rows;
                    break;
                }
        return rows;
    }

    juce::Component content, undoButton, innerField, emptyArea, bypass, delta, match;
    FooterBar footer { content };
};
}

TEST_F (FooterFixture, ShowsTheHelpOfTheControlUnderTheMouse)
{
    content.addAndMakeVisible (emptyArea);
    footer.mouseEnter (over (undoButton));
    EXPECT_EQ (footer.getHelpText(), "Undo");
    EXPECT_EQ (footer.getShownText(), "Undo");
    footer.mouseExit (over (undoButton));
    EXPECT_EQ (footer.getHelpText(), "") << "leaving clears";
    footer.mouseEnter (over (emptyArea));
    EXPECT_EQ (footer.getShownText(), FooterBar::longHint) << "empty content shows the hint";
    // innerField has no help of its own, so the footer shows its parent undoButton's "Undo".
    footer.mouseMove (over (innerField));
    EXPECT_EQ (footer.getHelpText(), "Undo") << "a child shows its control's help";

    setHelp (undoButton, "Redo");
    footer.mouseMove (over (innerField));
    EXPECT_EQ (footer.getHelpText(), "Redo") << "a moving mouse follows a rewritten help text";

    // Setting helpProperty on innerField itself makes "42" win over the parent's "Redo".
    innerField.getProperties().set (helpProperty, 42);
    footer.mouseMove (over (innerField));
    EXPECT_EQ (footer.getHelpText(), "42") << "a value that is not a string shows as text";
}

TEST_F (FooterFixture, TheFootersOwnAreaShowsTheHint)
{
    footer.mouseEnter (over (undoButton));
    footer.mouseMove (over (footer));
    EXPECT_EQ (footer.getShownText(), FooterBar::longHint) << "the footer itself has no help";
}

TEST_F (FooterFixture, ItemsLineUpFromTheRight)
{
    footer.addItem (&bypass, 96);
    footer.addItem (&delta, 84);
    footer.addItem (&match, 104);
    // The first item added sits rightmost, 8 px from the edge (996 to 1092); each later one is 8
    // px further left: delta 904 to 988, match 792 to 896.
    EXPECT_EQ (bypass.getBounds(), juce::Rectangle<int> (996, 6, 96, 22));
    EXPECT_EQ (delta.getBounds(), juce::Rectangle<int> (904, 6, 84, 22));
    EXPECT_EQ (match.getBounds(), juce::Rectangle<int> (792, 6, 104, 22));
    EXPECT_TRUE (match.isVisible());
    // The text area starts at 14 and ends at 780, 12 px before match's left edge at 792.
    EXPECT_EQ (footer.getTextArea(), juce::Rectangle<int> (14, 2, 766, 30));

    footer.setSize (150, 32);
    // At 150 px bypass keeps its full 96; delta is cut to the 30 px between 8 and 38; match gets
    // nothing.
    EXPECT_EQ (bypass.getBounds(), juce::Rectangle<int> (46, 6, 96, 22));
    EXPECT_EQ (delta.getBounds(), juce::Rectangle<int> (8, 6, 30, 22)) << "narrowed to the room left";
    EXPECT_EQ (match.getWidth(), 0) << "no room left";
    // The area's x of -4 follows from 12 px before delta's left edge at 8.
    EXPECT_EQ (footer.getTextArea(), juce::Rectangle<int> (-4, 2, 0, 30)) << "the area ends before the left-most item";

    match.setVisible (false);
    delta.setVisible (false);
    footer.setSize (1100, 32);
    // With only bypass visible, the text area ends at 984, 12 px before its left edge at 996.
    EXPECT_EQ (footer.getTextArea(), juce::Rectangle<int> (14, 2, 970, 30)) << "hidden items leave their room to the text";
}

TEST_F (FooterFixture, TheHintFitsItsArea)
{
    EXPECT_EQ (footer.getShownText(), FooterBar::longHint) << "at the base width";
    // With no items the area runs from 14 to 1086, leaving 14 px each side.
    EXPECT_EQ (footer.getTextArea(), juce::Rectangle<int> (14, 2, 1072, 30));

    // The text area is the width minus 28, so longWidth + 28 is just wide enough; 117 leaves 89
    // px, under the 90 px minimum, and 118 leaves 90.
    const auto longWidth = interFont (12.0f, 0).getStringWidth (FooterBar::longHint);
    footer.setSize (longWidth + 27, 32);
    EXPECT_EQ (footer.getShownText(), FooterBar::shortHint) << "one pixel short of the long hint";
    footer.setSize (longWidth + 28, 32);
    EXPECT_EQ (footer.getShownText(), FooterBar::longHint) << "exactly wide enough";
    footer.setSize (117, 32);
    EXPECT_EQ (footer.getShownText(), "") << "under 90 px shows nothing";
    EXPECT_EQ (inkRows (1.0f), 0) << "nothing drawn under 90 px";
    footer.setSize (118, 32);
    EXPECT_EQ (footer.getShownText(), FooterBar::shortHint) << "90 px shows the short hint";
}

TEST_F (FooterFixture, RendersOneLineOrWrapsOntoTwo)
{
    // A height of 40 leaves room for two lines; 16 × scale ink rows is the dividing line between
    // one line of text and two.
    footer.setSize (1100, 40);
    setHelp (undoButton, "Save: store the current settings as a user preset");
    footer.mouseEnter (over (undoButton));
    for (const auto scale : { 1.0f, 2.0f })
    {
        test::writePng (footer.createComponentSnapshot (footer.getLocalBounds(), true, scale),
                        "footer-help-scale" + juce::String ((int) scale));
        const auto oneLine = inkRows (scale);
        EXPECT_GT (oneLine, 0) << "the help is drawn at scale " << scale;
        EXPECT_LT ((float) oneLine, 16.0f * scale) << "on one line at scale " << scale;
    }

    // At 240 px the same help no longer fits one line.
    footer.setSize (240, 40);
    for (const auto scale : { 1.0f, 2.0f })
    {
        test::writePng (footer.createComponentSnapshot (footer.getLocalBounds(), true, scale),
                        "footer-wrapped-scale" + juce::String ((int) scale));
        EXPECT_GT ((float) inkRows (scale), 16.0f * scale) << "a long help wraps onto a second line at scale " << scale;
    }
}
}

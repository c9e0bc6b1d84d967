/*
 * Tests IconButton through a fixture that builds one 28 by 28 button from a cross path and a help
 * text, and counts onClick calls. Synthetic mouse events, key presses and accessibility presses
 * check four things: the title is taken from the help text before its colon, a click needs its
 * release inside the bounds, and the available flag blocks the Return, mouse and accessibility
 * paths to onClick, while setEnabled (false) blocks only the mouse. The last test renders each
 * state at scales 1 and 2 and counts pixels near the theme colour expected for that state.
 */
#include "WidgetSupport.h"
#include "RenderSupport.h"

#include "framework/interface/HelpText.h"
#include "framework/interface/IconButton.h"
#include "framework/interface/Theme.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
// Two crossing diagonals from (4, 4) to (20, 20) and from (20, 4) to (4, 20); the render test
// expects the drawn cross to cover the button's centre.
juce::Path crossIcon()
{
    juce::Path path;
    path.startNewSubPath (4, 4);
    path.lineTo (20, 20);
    path.startNewSubPath (20, 4);
    path.lineTo (4, 20);
    return path;
}

class SaveButton : public ::testing::Test
{
protected:
    SaveButton()
    {
        test::useProductSkin();
        button.setBounds (0, 0, 28, 28);
        button.onClick = [this] { ++clicks; };
    }

    // The text before the colon, "Save", becomes the title and the whole text the help, as the
    // first test checks.
    IconButton button { crossIcon(), "Save: store the current settings as a user preset" };
    int clicks = 0;
};

TEST_F (SaveButton, TakesItsTitleAndHelpFromTheHelpText)
{
    EXPECT_EQ (button.getTitle(), "Save");
    EXPECT_EQ (getHelp (button), "Save: store the current settings as a user preset");
    EXPECT_EQ (button.getDescription(), "Save: store the current settings as a user preset");
    EXPECT_TRUE (button.getWantsKeyboardFocus());
    EXPECT_FALSE (button.getMouseClickGrabsKeyboardFocus());
}

TEST_F (SaveButton, ClicksOnAReleaseInsideOnly)
{
    test::click (button, 10, 10);
    EXPECT_EQ (clicks, 1);
    // Press and release are sent apart so the pressed state can be seen in between; x = 40 lies
    // outside the 28 px width, so the release clears pressed without a click.
    button.mouseDown (test::mouseAt (button, 10, 10));
    EXPECT_TRUE (button.pressed);
    button.mouseUp (test::mouseAt (button, 40, 10));
    EXPECT_FALSE (button.pressed);
    EXPECT_EQ (clicks, 1) << "a release outside does not click";
}

TEST_F (SaveButton, AnUnavailableButtonConsumesReturnWithoutClicking)
{
    button.available = false;
    // While unavailable, Return is still reported as consumed, so it does not pass on to a parent,
    // but onClick is not called.
    EXPECT_TRUE (button.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    test::click (button, 10, 10);
    EXPECT_EQ (clicks, 0);
    button.available = true;
    EXPECT_TRUE (button.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (clicks, 1) << "Return clicks once available";
    // Escape is not handled and returns false, so it passes on.
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}

TEST_F (SaveButton, ADisabledButtonIgnoresTheMouseButNotTheAccessibilityPress)
{
    button.setEnabled (false);
    button.mouseEnter (test::mouseAt (button, 10, 10));
    EXPECT_FALSE (button.hover);
    test::click (button, 10, 10);
    EXPECT_EQ (clicks, 0);
    // The accessibility press reaches onClick even while the component is disabled; only available
    // = false stops it.
    const auto handler = button.createAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::button);
    EXPECT_TRUE (test::accessibilityPress (*handler));
    EXPECT_EQ (clicks, 1);
    button.available = false;
    test::accessibilityPress (*handler);
    EXPECT_EQ (clicks, 1) << "the press respects availability";
}

// Counts nearly opaque pixels (alpha above 250) whose red, green and blue each lie within 2 of the
// colour, so antialiased edges are left out.
int pixelsNear (const juce::Image& image, juce::Colour colour)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto p = image.getPixelAt (x, y); p.getAlpha() > 250 && std::abs (p.getRed() - colour.getRed()) < 3
                                                       && std::abs (p.getGreen() - colour.getGreen()) < 3
                                                       && std::abs (p.getBlue() - colour.getBlue()) < 3)
                ++count;
    return count;
}

TEST_F (SaveButton, IconColourFollowsAvailabilityAndHover)
{
    struct Row
    {
        const char* name;
        bool available, hover;
        juce::Colour colour;
    };
    const auto& palette = theme();
    const Row rows[] { { "idle", true, false, palette.textSecondary },
                       { "hovered", true, true, palette.textPrimary },
                       { "unavailable", false, false, palette.textFaint } };
    // Each state renders at 1x and 2x; the required count doubles with the scale, more than 2
    // pixels at 1x and more than 4 at 2x.
    for (const auto scale : { 1.0f, 2.0f })
        for (const auto& row : rows)
        {
            button.available = row.available;
            button.hover = row.hover;
            const auto image = button.createComponentSnapshot (button.getLocalBounds(), true, scale);
            test::writePng (image, juce::String ("iconbutton-") + row.name + "-scale" + juce::String ((int) scale));
            EXPECT_GT (pixelsNear (image, row.colour), 2 * (int) scale) << row.name << " icon at scale " << scale;
            // The button's centre (14, 14), or (28, 28) at 2x, must be fully opaque in every
            // state.
            const auto centre = image.getPixelAt (juce::roundToInt (14 * scale), juce::roundToInt (14 * scale));
            EXPECT_EQ (centre.getAlpha(), 255) << row.name << ": the cross passes through the centre";
            // The point (3, 25) lies off the cross, so its alpha comes only from the hover plate:
            // above 100 when hovered, zero otherwise.
            const auto corner = image.getPixelAt (juce::roundToInt (3 * scale), juce::roundToInt (25 * scale));
            if (row.hover)
                EXPECT_GT (corner.getAlpha(), 100) << "the plate is filled while hovered";
            else
                EXPECT_EQ (corner.getAlpha(), 0) << row.name << ": no plate";
        }
}
}
}

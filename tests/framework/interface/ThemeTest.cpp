/*
 * Verifies that applySkin with productSkin fills every colour role of both theme() and
 * screenTheme(), and that it overwrites the accent the caller passes in. It also checks that
 * derived colours (selection, gradient, LookAndFeel colour ids and colour scheme) follow from
 * those roles. The fixture applies the skin before each test so the global theme state is known.
 * The ForcedSkin test saves and restores the global forced skin so that other tests are
 * unaffected.
 */
#include "framework/interface/LookAndFeel.h"
#include "framework/interface/Palette.h"
#include "framework/interface/Theme.h"

#include <gtest/gtest.h>

namespace kalvo
{
namespace
{
class ThemeTest : public ::testing::Test
{
protected:
    void SetUp() override { applySkin (productSkin, accent); }
    // Default-constructed; applySkin writes the product's accent into it, which the accent test
    // reads back.
    Accent accent {};
};

// Holds a pointer to a Theme member, so one table checks the same role in both themes.
struct ColourRow
{
    const char* name;
    juce::Colour Theme::*field;
    juce::uint32 argb;
};

TEST_F (ThemeTest, ProductSkinFillsEveryRole)
{
    // The main and screen themes share every one of these role colours; they differ only in
    // accent.
    const ColourRow rows[] {
        { "backgroundDeep", &Theme::backgroundDeep, 0xff050506 }, { "background", &Theme::background, 0xff0a0a0c },
        { "backgroundWell", &Theme::backgroundWell, 0xff101013 }, { "widgetFill", &Theme::widgetFill, 0xff0d0d10 },
        { "panelFill", &Theme::panelFill, 0xff15151a },           { "controlFill", &Theme::controlFill, 0xff17171c },
        { "controlHover", &Theme::controlHover, 0xff222229 },     { "outlineSoft", &Theme::outlineSoft, 0x18edeaf2 },
        { "outline", &Theme::outline, 0x2cedeaf2 },               { "tintSoft", &Theme::tintSoft, 0x10edeaf2 },
        { "tint", &Theme::tint, 0x22edeaf2 },                     { "textPrimary", &Theme::textPrimary, 0xffedeaf2 },
        { "textSecondary", &Theme::textSecondary, 0xffaaa7b5 },   { "textDim", &Theme::textDim, 0xff8a8796 },
        { "textFaint", &Theme::textFaint, 0xff3a3942 },           { "alert", &Theme::alert, 0xffff6b7a },
        { "amber", &Theme::amber, 0xffffc46b },                   { "blue", &Theme::blue, 0xff8db8ff },
        { "shadow", &Theme::shadow, 0xff000000 },                 { "textBright", &Theme::textBright, 0xfff2effa },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ ((theme().*row.field).getARGB(), row.argb) << "main theme " << row.name;
        EXPECT_EQ ((screenTheme().*row.field).getARGB(), row.argb) << "screen theme " << row.name;
    }
    // The product skin is a dark theme.
    EXPECT_TRUE (theme().dark);
}

TEST_F (ThemeTest, AccentsOfMainAndScreenThemes)
{
    // Four accent entries per theme: the screen theme's first two differ from the product's, and
    // the last two are the same.
    const juce::uint32 product[] { 0xffd8ccff, 0xff9ec0ff, 0xffd8ccff, 0xff1b1834 };
    const juce::uint32 screen[] { 0xffedeaf2, 0xffc9c4dc, 0xffd8ccff, 0xff1b1834 };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (accent[i].getARGB(), product[i]) << "caller's accent " << i;
        EXPECT_EQ (theme().accent[i].getARGB(), product[i]) << "main accent " << i;
        EXPECT_EQ (screenTheme().accent[i].getARGB(), screen[i]) << "screen accent " << i;
    }
    EXPECT_EQ (theme().skin, productSkin);
    EXPECT_EQ (screenTheme().skin, productSkin);
}

TEST_F (ThemeTest, AnyAccentPassedInIsReplacedByTheProducts)
{
    // Whatever colours the caller supplies, the product's accent replaces them both in the
    // caller's array and in the theme.
    Accent other { juce::Colours::red, juce::Colours::green, juce::Colours::blue, juce::Colours::yellow };
    applySkin (productSkin, other);
    EXPECT_EQ (other[0].getARGB(), 0xffd8ccffu);
    EXPECT_EQ (theme().accentTextColour().getARGB(), 0xffd8ccffu);
}

TEST_F (ThemeTest, SelectionAndGradientDeriveFromTheAccent)
{
    // The selection colour is accent 0 at 16% alpha.
    EXPECT_EQ (selectionColour (theme()), juce::Colour (0xffd8ccff).withAlpha (0.16f));
    // The gradient runs from accent 0 to accent 1, with each end's alpha multiplied by the 0.5
    // passed in.
    const auto gradient = theme().accentGradient ({ 0, 0 }, { 10, 0 }, 0.5f);
    EXPECT_EQ (gradient.getColour (0), juce::Colour (0xffd8ccff).withMultipliedAlpha (0.5f));
    EXPECT_EQ (gradient.getColour (gradient.getNumColours() - 1), juce::Colour (0xff9ec0ff).withMultipliedAlpha (0.5f));
}

TEST_F (ThemeTest, PaletteConstants)
{
    // These palette constants are fixed and do not depend on the skin applied.
    const std::pair<juce::Colour, juce::uint32> rows[] { { surfaceBlack, 0xff050506 }, { pearlInk, 0xffeeeef1 },
                                                          { pearlWhite, 0xfff4f4f7 },   { lilacGrey, 0xffdcdde2 },
                                                          { boneGrey, 0xffe6e6ea },     { boneWhite, 0xfff4f4f7 },
                                                          { clipRed, 0xffff3b30 } };
    for (const auto& [colour, argb] : rows)
        EXPECT_EQ (colour.getARGB(), argb);
}

TEST_F (ThemeTest, LookAndFeelColoursComeFromTheTheme)
{
    LookAndFeel lookAndFeel;
    // The expected ids carry theme role values. The popup background is panelFill, the text editor
    // background is backgroundDeep, the button colour is controlFill, and the outlines and
    // scrollbar thumb use outline. Highlights use accent 0 at 0.16 or 0.35 alpha.
    updateLookAndFeelColours (lookAndFeel);
    const std::pair<int, juce::uint32> rows[] {
        { juce::PopupMenu::backgroundColourId, 0xff15151a },
        { juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffd8ccff).withAlpha (0.16f).getARGB() },
        { juce::TextEditor::backgroundColourId, 0xff050506 },
        { juce::TextEditor::highlightColourId, juce::Colour (0xffd8ccff).withAlpha (0.35f).getARGB() },
        { juce::TextEditor::focusedOutlineColourId, 0xffd8ccff },
        { juce::CaretComponent::caretColourId, 0xffd8ccff },
        { juce::AlertWindow::outlineColourId, 0x2cedeaf2 },
        { juce::TextButton::buttonColourId, 0xff17171c },
        { juce::ScrollBar::thumbColourId, 0x2cedeaf2 },
        { juce::TooltipWindow::textColourId, 0xffedeaf2 },
    };
    for (const auto& [id, argb] : rows)
        EXPECT_EQ (lookAndFeel.findColour (id).getARGB(), argb) << "colour id 0x" << juce::String::toHexString (id);

    // The V4 colour scheme is filled as well: the window background is background, the highlighted
    // fill is accent 0, and the outline is outlineSoft.
    const auto scheme = lookAndFeel.getCurrentColourScheme();
    EXPECT_EQ (scheme.getUIColour (juce::LookAndFeel_V4::ColourScheme::windowBackground).getARGB(), 0xff0a0a0cu);
    EXPECT_EQ (scheme.getUIColour (juce::LookAndFeel_V4::ColourScheme::highlightedFill).getARGB(), 0xffd8ccffu);
    EXPECT_EQ (scheme.getUIColour (juce::LookAndFeel_V4::ColourScheme::outline).getARGB(), 0x18edeaf2u);
}

TEST (ForcedSkin, CanBeSetToTheProductSkin)
{
    auto& forced = forcedSkin();
    // forcedSkin returns a reference to shared optional state. The previous value is restored at
    // the end, and since EXPECT failures do not return early, the restore always runs.
    const auto previous = forced;
    forced = productSkin;
    EXPECT_TRUE (forcedSkin().has_value());
    EXPECT_EQ (*forcedSkin(), productSkin);
    forced = previous;
}
}
}

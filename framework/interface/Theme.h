#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

namespace kalvo
{
/** Four accent colours: [0] the main accent, [1] the far end of accent gradients, [2] and [3] carried along. */
using Accent = std::array<juce::Colour, 4>;

/** The skins the interface can draw in. */
enum class Skin
{
    product
};

/** The one skin this interface draws in. */
inline constexpr Skin productSkin = Skin::product;

/** The product skin's accent. */
extern const Accent productAccent;

/** The palette of one skin: twenty colours by role, a flag, its accent and its skin. */
struct Theme
{
    juce::Colour backgroundDeep, background, backgroundWell, widgetFill, panelFill, controlFill, controlHover,
        outlineSoft, outline, tintSoft, tint, textPrimary, textSecondary, textDim, textFaint, alert, amber, blue,
        shadow, textBright;
    bool dark = true;
    Accent accent {};
    Skin skin = productSkin;

    /** The accent for text and icons on dark ground. */
    juce::Colour accentTextColour() const;

    /** A linear gradient from accent[0] at from to accent[1] at to, both alphas multiplied by alphaFactor. */
    juce::ColourGradient accentGradient (juce::Point<float> from, juce::Point<float> to, float alphaFactor) const;
};

/** The main theme, read by widgets, bars, menus and the look-and-feel. */
Theme& theme();

/** The theme of the display screens: the main colours with bright ink as its accent. */
Theme& screenTheme();

/** Writes the product skin's twenty colours and its dark flag into a theme. */
void productTheme (Theme& target);

/** Fills both themes for the skin and writes the skin's accent into accent. */
void applySkin (Skin skin, Accent& accent);

/** The skin that every editor built from now on applies, when set. */
std::optional<Skin>& forcedSkin();

/** The fill of a highlighted menu item. */
juce::Colour selectionColour (const Theme& palette);
}

/*
 * Keeps two themes as function-local statics, the main one and the screen one, and fills them only
 * in applySkin. productTheme writes the role colours into the main theme, the screen theme is then
 * copied from it, both receive productAccent and the skin, and finally the screen theme's first
 * two accent entries are replaced. Until applySkin runs, both themes hold default-constructed
 * colours and an empty accent. forcedSkin is a separate lazily created optional that callers read
 * and set.
 */
#include "framework/interface/Theme.h"

namespace kalvo
{
const Accent productAccent { juce::Colour (0xffd8ccff), juce::Colour (0xff9ec0ff), juce::Colour (0xffd8ccff),
                             juce::Colour (0xff1b1834) };

juce::Colour Theme::accentTextColour() const
{
    return accent[0];
}

juce::ColourGradient Theme::accentGradient (juce::Point<float> from, juce::Point<float> to, float alphaFactor) const
{
    // The final false makes the gradient linear rather than radial; both ends scale their existing
    // alpha, so alphaFactor 0.5 halves an opaque accent to half opacity.
    return { accent[0].withMultipliedAlpha (alphaFactor), from, accent[1].withMultipliedAlpha (alphaFactor), to,
             false };
}

Theme& theme()
{
    // Created on first call and shared by every caller afterwards; screenTheme holds a second,
    // independent instance.
    static Theme instance;
    return instance;
}

Theme& screenTheme()
{
    static Theme instance;
    return instance;
}

void productTheme (Theme& target)
{
    target.backgroundDeep = juce::Colour (0xff050506);
    target.background = juce::Colour (0xff0a0a0c);
    target.backgroundWell = juce::Colour (0xff101013);
    target.widgetFill = juce::Colour (0xff0d0d10);
    target.panelFill = juce::Colour (0xff15151a);
    target.controlFill = juce::Colour (0xff17171c);
    target.controlHover = juce::Colour (0xff222229);
    target.outlineSoft = juce::Colour (0x18edeaf2);
    target.outline = juce::Colour (0x2cedeaf2);
    target.tintSoft = juce::Colour (0x10edeaf2);
    target.tint = juce::Colour (0x22edeaf2);
    target.textPrimary = juce::Colour (0xffedeaf2);
    target.textSecondary = juce::Colour (0xffaaa7b5);
    target.textDim = juce::Colour (0xff8a8796);
    target.textFaint = juce::Colour (0xff3a3942);
    target.alert = juce::Colour (0xffff6b7a);
    target.amber = juce::Colour (0xffffc46b);
    target.blue = juce::Colour (0xff8db8ff);
    target.shadow = juce::Colour (0xff000000);
    target.textBright = juce::Colour (0xfff2effa);
    target.dark = true;
}

void applySkin (Skin skin, Accent& accent)
{
    // The product skin is the only one: every accent drawn comes from the themes filled here.
    productTheme (theme());
    // The copy has to follow productTheme so that the screen theme inherits the filled colours
    // rather than defaults.
    screenTheme() = theme();
    accent = productAccent;

    for (auto* palette : { &theme(), &screenTheme() })
    {
        palette->accent = productAccent;
        palette->skin = skin;
    }

    // These overrides must come after the loop, which would otherwise write productAccent back
    // over them.
    screenTheme().accent[0] = juce::Colour (0xffedeaf2);
    screenTheme().accent[1] = juce::Colour (0xffc9c4dc);
}

std::optional<Skin>& forcedSkin()
{
    static std::optional<Skin> skin;
    return skin;
}

juce::Colour selectionColour (const Theme& palette)
{
    // withAlpha replaces the alpha instead of multiplying it, so the fill is 0.16 opaque whatever
    // alpha the accent has.
    return palette.accent[0].withAlpha (0.16f);
}
}

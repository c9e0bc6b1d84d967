/*
 * Draws the square pearl key. It paints an offset shadow, then a dark rim, then a gradient face
 * with light top and left edges and dark right and bottom edges, and finally the icon. A lit key
 * gets its face shifted down and right within the rim, darker face colours, a fainter shadow and
 * fainter highlights. pearlKeyFace computes that shifted face, and the same face sets the icon's
 * bounds.
 */
#include "framework/interface/PearlKeyFace.h"

#include "framework/interface/Icons.h"
#include "framework/interface/ShadowCache.h"

namespace kalvo::vesk
{
juce::Rectangle<float> pearlKeyFace (juce::Rectangle<float> r, bool lit)
{
    if (! lit)
        return r;
    // For example, a lit 30 x 30 key at (0, 0) gets a 29 x 29 face at (0.5, 1.3); the width and
    // height never go below zero.
    return { r.getX() + 0.5f, r.getY() + 1.3f, juce::jmax (r.getWidth() - 1.0f, 0.0f),
             juce::jmax (r.getHeight() - 1.0f, 0.0f) };
}

void drawPearlKey (juce::Graphics& g, juce::Rectangle<float> r, const juce::Path& icon, bool lit, float hover)
{
    juce::Path shadow;
    shadow.addRectangle (r.translated (1.5f, 3.0f));
    // The shadow is the key's rectangle moved 1.5 px right and 3 px down.
    drawShadow (g, shadow, juce::Colours::black.withAlpha (lit ? 0.4f : 0.8f), 3, {}, "key");

    g.setColour (juce::Colour (0xff0b0b0d));
    // The rim is 1.5 px wider than r on every side and shows around the face, more of it on the
    // top and left of a lit key.
    g.fillRect (r.expanded (1.5f));

    const auto face = pearlKeyFace (r, lit);
    juce::ColourGradient pearl (lit ? juce::Colour (0xffd0d0d6) : juce::Colours::white, face.getTopLeft(),
                                lit ? juce::Colour (0xff8a8a92) : juce::Colour (0xffa6a6ae), face.getBottomRight(), false);
    // The midpoint stop is brightened by hover * 0.08, so an unhovered key is not brightened.
    pearl.addColour (0.5, (lit ? juce::Colour (0xffc4c4ca) : juce::Colour (0xffe8e8ec)).brighter (hover * 0.08f));
    g.setGradientFill (pearl);
    g.fillRect (face);

    const auto fx = face.getX(), fy = face.getY(), fw = face.getWidth(), fh = face.getHeight();
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.4f : 0.9f));
    g.drawLine (fx + 0.5f, fy + fh, fx + 0.5f, fy + 0.5f, 1.0f);
    g.drawLine (fx + 0.5f, fy + 0.5f, fx + fw, fy + 0.5f, 1.0f);
    g.setColour (juce::Colour (0xff3c3c46).withAlpha (0.6f));
    g.drawLine (fx + fw - 0.5f, fy, fx + fw - 0.5f, fy + fh - 0.5f, 1.0f);
    g.drawLine (fx + fw - 0.5f, fy + fh - 0.5f, fx, fy + fh - 0.5f, 1.0f);

    // The icon is inset from the face by 17 % of the face width on every side.
    kalvo::drawIcon (g, icon, face.reduced (0.17f * fw), juce::Colour (0xff141416), 2.0f);
}
}

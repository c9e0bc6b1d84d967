/*
 * Paints the panel: the main card with its captions, the dynamics plate while shown, and the notch
 * that points up at the selected node. paintOverChildren then lays a dark veil over a bypassed
 * band's cards, leaving only the Bypass key bright.
 */
#include "equalizer/editor/BandPanel.h"

#include "framework/interface/CaptionFace.h"
#include "framework/interface/Drawing.h"
#include "framework/interface/Palette.h"

namespace quirn
{
namespace
{
constexpr int cardSeedIndex = 11;
constexpr int plateSeedIndex = 23;
constexpr float captionHeight = 11.5f;
constexpr float enabledAlpha = 0.92f;
constexpr float disabledAlpha = 0.5f;

juce::Path pointerTriangle (juce::Rectangle<float> r)
{
    juce::Path triangle;
    // The apex sits at the top centre and the base along the bottom, so the triangle points up at
    // the node.
    triangle.addTriangle (r.getCentreX(), r.getY(), r.getRight(), r.getBottom(), r.getX(), r.getBottom());
    return triangle;
}

juce::Path cardShape (juce::Rectangle<int> r)
{
    return kalvo::cardPath (r.toFloat(), kalvo::vesk::cardChamfer (r.getWidth()));
}
}

void BandPanel::paint (juce::Graphics& g)
{
    if (selectedBand < 0)
        return;
    const auto finish = getPanelFinish();
    const auto card = getCardBounds();
    kalvo::vesk::drawCard (cardCache, g, *this, card, finish, cardSeedIndex);

    const auto x = (float) card.getX();
    const auto t = (float) card.getY();
    // The captions sit at fixed offsets from the card's top-left, matching the control slots;
    // Slope and Comp fade while their controls are disabled.
    kalvo::vesk::drawCaption (g, "Type", x + 59.2f, t + 27.2f, captionHeight, enabledAlpha, 0.0f);
    kalvo::vesk::drawCaption (g, "Slope", x + 59.2f, t + 83.2f, captionHeight,
                              slopeDropdown.isEnabled() ? enabledAlpha : disabledAlpha, 0.0f);
    kalvo::vesk::drawCaption (g, "Comp", x + 356.8f, t + 72.0f, captionHeight,
                              compSwitch.isEnabled() ? enabledAlpha : disabledAlpha, 0.0f);

    if (dynamicsShown)
        kalvo::vesk::drawCard (plateCache, g, *this, getDynamicsPlateBounds(), finish, plateSeedIndex);

    if (nodeXProvider)
    {
        const auto notch = getPointerBounds (nodeXProvider());
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        // The shadow is drawn first, 1 px lower, and the white notch over it.
        g.fillPath (pointerTriangle (notch.translated (0.0f, 1.0f)));
        g.setColour (kalvo::pearlWhite);
        g.fillPath (pointerTriangle (notch));
    }
}

void BandPanel::paintOverChildren (juce::Graphics& g)
{
    const auto* b = band();
    if (b == nullptr || ! b->byp->get())
        return;
    // The Bypass key and a 2 px margin around it are cut out of the veil, so the key that lifts
    // the bypass stays bright.
    g.excludeClipRegion (bypassKey.getBounds().expanded (2));
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // Filling the card's own path leaves the chamfered corners undimmed.
    g.fillPath (cardShape (getCardBounds()));
    if (dynamicsShown)
        g.fillPath (cardShape (getDynamicsPlateBounds()));
}
}

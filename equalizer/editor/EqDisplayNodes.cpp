/*
 * Lays out and paints the band nodes and the floating label of one band. getLabelLayout sizes the
 * label from its widest possible text so the box does not jump as values change, places it above
 * or below the node inside the plot, lifts it off the areas covered by other views, and splits it
 * into a text cell and three buttons. hitTestLabel and paintLabel both read that layout, so hit
 * areas match what is drawn. paintNodes draws dynamic indicators, then nodes, then the label on
 * top.
 */
#include "equalizer/editor/BandShape.h"
#include "equalizer/editor/EditorIcons.h"
#include "equalizer/editor/EqDisplay.h"
#include "framework/interface/Drawing.h"
#include "framework/interface/Fonts.h"
#include "framework/interface/Icons.h"
#include "framework/interface/Palette.h"
#include "framework/interface/Theme.h"
#include "framework/processor/TextRules.h"

namespace quirn
{
namespace
{
// Label box height and the width of each of its three buttons, in pixels.
constexpr float labelHeight = 30.0f;
constexpr float labelButtonWidth = 24.0f;
// Gap kept between the label and the plot's edges.
constexpr float plotInset = 4.0f;
// The widest dynamic readout the box must hold.
constexpr float widestDynamicReadout = -12.3f;

juce::Font labelFont() { return kalvo::valueFont (13.0f, 2); }

juce::Rectangle<float> circle (juce::Point<float> centre, float diameter)
{
    return juce::Rectangle<float> (diameter, diameter).withCentre (centre);
}
}

// With widest set, Q is always added and the live dynamic readout is replaced by
// widestDynamicReadout, so the measured width does not follow changing values.
juce::String EqDisplay::getLabelText (int band, bool widest) const
{
    const auto v = readBand (band);
    auto text = kalvo::formatFrequency (v.frequency);
    if (v.hasGain())
        text << "   " << kalvo::formatDecibels (v.gain, true);
    if (hasQ (v.type, v.slope) || widest)
        text << "   Q " << juce::String (v.q, 2);
    if (v.hasDynamicRange())
        text << "   dyn " << kalvo::formatDecibels (v.dyn, true) << "   now "
             << kalvo::formatDecibels (widest ? widestDynamicReadout : shownDynamicGain[(size_t) band], true);
    return text;
}

EqDisplay::LabelLayout EqDisplay::getLabelLayout (int band, bool avoidCovered) const
{
    const auto node = getNodePosition (band);
    // Text width plus 20 pixels of padding; the box adds the three buttons and 8 more pixels.
    const auto tw = labelFont().getStringWidthFloat (getLabelText (band, true)) + 20.0f;
    const auto w = tw + 3.0f * labelButtonWidth + 8.0f;
    const auto plotX = plotArea.getX(), plotY = plotArea.getY();
    const auto plotW = plotArea.getWidth(), plotH = plotArea.getHeight();

    // The box is centred on the node, then held plotInset inside the plot's left and right; when
    // the plot is narrower than the box plus 8, the range collapses to the left edge.
    const auto x = juce::jlimit (plotX + plotInset, plotX + plotInset + std::max (plotW - 8.0f - w, 0.0f), node.x - w / 2.0f);
    // Nodes in the lower half get the label above, nodes in the upper half below; with a 30-pixel
    // box both leave a 19-pixel gap to the node.
    auto y = node.y > plotY + plotH / 2.0f ? node.y - 49.0f : node.y + 19.0f;
    y = juce::jlimit (plotY + plotInset, plotY + plotInset + std::max (plotH - 8.0f - labelHeight, 0.0f), y);

    LabelLayout layout;
    // Width and height are capped at the plot size minus 8 and never go negative.
    layout.box = { x, y, std::min (std::max (plotW - 8.0f, 0.0f), w), std::min (std::max (plotH - 8.0f, 0.0f), labelHeight) };

    if (avoidCovered && ! coveredAreas.isEmpty())
    {
        const auto covered = coveredAreas.getBounds().toFloat();
        // When the box touches the bounding rectangle of the covered areas grown by 4 px, it is
        // lifted to 38 px above that rectangle's top, but not past the plot's inset top.
        if (! layout.box.isEmpty() && ! covered.isEmpty() && layout.box.intersects (covered.expanded (4.0f)))
            layout.box.setY (std::max (covered.getY() - 38.0f, plotY + plotInset));
    }

    const auto& box = layout.box;
    // The text cell and buttons sit 3 px inside the box; the text gets up to its measured width
    // and the buttons share the rest, each up to labelButtonWidth, so in a squeezed box the remove
    // button shrinks first, down to zero.
    const auto inner = std::max (box.getWidth() - 6.0f, 0.0f);
    const auto cellHeight = std::max (box.getHeight() - 6.0f, 0.0f);
    layout.text = { box.getX() + 3.0f, box.getY() + 3.0f, std::min (inner, tw), cellHeight };

    auto bx = layout.text.getRight();
    auto rest = inner - layout.text.getWidth();
    for (auto* button : { &layout.bypassButton, &layout.listenButton, &layout.removeButton })
    {
        const auto width = std::min (rest, labelButtonWidth);
        *button = { bx, box.getY() + 3.0f, width, cellHeight };
        bx += width;
        rest -= width;
    }
    return layout;
}

juce::Rectangle<float> EqDisplay::getBandBounds (int band) const
{
    // A 22-pixel node circle joined with the label box as placed without lifting; a label with no
    // area is left out.
    const auto square = circle (getNodePosition (band), 22.0f);
    const auto box = getLabelLayout (band, false).box;
    return box.getWidth() > 0.0f && box.getHeight() > 0.0f ? square.getUnion (box) : square;
}

int EqDisplay::hitTestLabel (juce::Point<float> point) const
{
    // Returns 0 when no label is shown, its band is off, or the point misses all three buttons.
    if (labelBand < 0 || ! readBand (labelBand).on)
        return 0;
    const auto layout = getLabelLayout (labelBand, true);
    if (layout.bypassButton.contains (point))
        return 1;
    if (layout.listenButton.contains (point))
        return 2;
    return layout.removeButton.contains (point) ? 3 : 0;
}

void EqDisplay::paintNodes (juce::Graphics& g)
{
    // Dynamic indicators go first so nodes are drawn over them.
    for (int b = 0; b < numBands; ++b)
    {
        const auto v = readBand (b);
        if (v.on && v.isDynamic())
            paintDynamicIndicator (g, b);
    }
    for (int b = 0; b < numBands; ++b)
        if (readBand (b).on)
            paintNode (g, b);

    // The dragged band's label takes precedence over the hovered one.
    const auto shown = dragBand >= 0 ? dragBand : labelBand;
    if (shown >= 0 && readBand (shown).on)
        paintLabel (g, shown);
}

void EqDisplay::paintDynamicIndicator (juce::Graphics& g, int band)
{
    const auto v = readBand (band);
    const auto s = gainScale();
    const auto centre = getNodePosition (band);
    const auto clampY = [this] (float y) { return juce::jlimit (plotArea.getY() + 2.0f, plotArea.getBottom() - 2.0f, y); };
    // The tick sits at gain plus dynamic range, both scaled; the live dot adds the processor's
    // unscaled dynamic gain to the scaled gain. Both stay 2 px inside the plot.
    const auto rangeY = clampY (decibelsToY ((v.gain + v.dyn) * s));
    const auto liveY = clampY (decibelsToY (v.gain * s + processor.dynamicGainDb[(size_t) band].load (std::memory_order_relaxed)));

    g.setColour (kalvo::boneGrey.withAlpha (0.4f));
    g.drawLine (centre.x - 5.0f, rangeY, centre.x + 5.0f, rangeY, 1.5f);

    const auto dir = liveY >= centre.y ? 1.0f : -1.0f;
    const auto start = centre.y + 14.0f * dir;
    // The line starts 14 px from the node towards the live dot and is drawn only when the dot lies
    // more than 4 px past that start.
    if ((liveY - start) * dir > 4.0f)
    {
        g.setColour (kalvo::boneWhite.withAlpha (0.9f));
        g.drawLine (centre.x, start, centre.x, liveY, 1.6f);
    }
    g.setColour (juce::Colours::white);
    g.fillEllipse (circle ({ centre.x, liveY }, 6.0f));
}

void EqDisplay::paintNode (juce::Graphics& g, int band)
{
    const auto v = readBand (band);
    const bool active = ! v.bypassed;
    const auto centre = getNodePosition (band);
    juce::Colour numberColour;

    // The selected node gets a 28-pixel dark disc, a silver face and a glint; dimmer when
    // bypassed.
    if (band == selectedBand)
    {
        g.setColour (kalvo::surfaceBlack.withAlpha (0.95f));
        g.fillEllipse (circle (centre, 28.0f));
        g.setColour (kalvo::pearlWhite.withAlpha (0.85f));
        g.drawEllipse (circle (centre, 27.0f), 1.2f);
        const auto face = circle (centre, 22.0f);
        g.setGradientFill (kalvo::makeSilverGradient (face, active ? 1.0f : 0.55f));
        g.fillEllipse (face);
        const juce::Point<float> glint (centre.x - 4.0f, centre.y - 5.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (active ? 0.9f : 0.4f), glint,
                                                 juce::Colours::white.withAlpha (0.0f), glint.translated (8.0f, 0.0f), true));
        g.fillEllipse (face);
        numberColour = kalvo::surfaceBlack;
    }
    else
    {
        const auto h = highlights[(size_t) band].value;
        // Unselected nodes grow with their highlight h: diameter 20 + 3h, so 23 px at h 1, with
        // fill and ring brightening too.
        const auto diameter = 2.0f * (10.0f + 1.5f * h);
        g.setColour (juce::Colour (0xff050506).interpolatedWith (juce::Colour (0xff17171c), h));
        g.fillEllipse (circle (centre, diameter));
        g.setColour (kalvo::pearlInk.withAlpha (active ? 0.75f + 0.25f * h : 0.35f));
        g.drawEllipse (circle (centre, std::max (diameter - 1.4f, 0.0f)), 1.4f);
        numberColour = kalvo::pearlInk.withAlpha (active ? 1.0f : 0.5f);
    }

    g.setColour (numberColour);
    g.setFont (kalvo::valueFont (11.0f, 3));
    g.drawText (juce::String (band + 1), juce::Rectangle<float> (centre.x - 12.0f, centre.y - 9.5f, 24.0f, 20.0f),
                juce::Justification::centred, false);

    if (band == listenBand)
    {
        g.setColour (kalvo::lilacGrey);
        g.drawEllipse (circle (centre, 36.0f), 2.0f);
    }
}

void EqDisplay::paintLabel (juce::Graphics& g, int band)
{
    const auto layout = getLabelLayout (band, true);
    const auto v = readBand (band);
    const auto& screen = kalvo::screenTheme();

    g.setColour (juce::Colour (0xf20b0b0e));
    g.fillRoundedRectangle (layout.box, 5.0f);
    g.setColour (kalvo::pearlInk.withAlpha (0.22f));
    g.drawRoundedRectangle (layout.box, 5.0f, 1.0f);

    g.setFont (labelFont());
    g.setColour (v.bypassed ? screen.textSecondary : screen.textPrimary);
    g.drawText (getLabelText (band, false), layout.text, juce::Justification::centred, true);

    // The hover fill is shown only while the pointer is inside the display.
    const auto hovered = hitTestLabel (lastMousePosition);
    const std::pair<juce::Rectangle<float>, juce::Path> buttons[] { { layout.bypassButton, kalvo::makePowerIcon() },
                                                                     { layout.listenButton, makeListenIcon() },
                                                                     { layout.removeButton, makeRemoveIcon() } };
    for (int i = 0; i < 3; ++i)
    {
        // reduced never makes a negative size.
        const auto cell = buttons[i].first.reduced (1.0f);
        // The bypass key is lit while the band is bypassed and the listen key while this band is
        // listened to; lit overrides hover.
        const bool lit = (i == 0 && v.bypassed) || (i == 1 && band == listenBand);
        auto iconColour = screen.textPrimary;
        if (lit)
        {
            g.setColour (kalvo::lilacGrey);
            g.fillRoundedRectangle (cell, 3.0f);
            iconColour = kalvo::surfaceBlack;
        }
        else if (mouseInside && hovered == i + 1)
        {
            g.setColour (screen.textPrimary.withAlpha (0.12f));
            g.fillRoundedRectangle (cell, 3.0f);
        }
        kalvo::drawIcon (g, buttons[i].second, cell.reduced (4.0f), iconColour, 1.9f);
    }
}
}

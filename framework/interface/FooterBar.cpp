/*
 * Draws the editor's bottom strip and keeps its left-hand text in step with the mouse. The bar
 * registers as a mouse listener on the watched component and everything inside it. Each move or
 * enter re-reads the help of the component under the pointer, or of its nearest ancestor with
 * help, and repaints only when that text changes. resized lays out the added items from the right
 * edge leftwards. getTextArea then ends the text just before the leftmost visible item, and
 * getShownText picks the help text, the long hint or the short hint by the room left.
 */
#include "framework/interface/FooterBar.h"

#include "framework/interface/CrispText.h"
#include "framework/interface/Fonts.h"
#include "framework/interface/HelpText.h"
#include "framework/interface/Theme.h"

namespace kalvo
{
namespace
{
constexpr int itemGap = 8;
constexpr int textInset = 14;
constexpr int textGapBeforeItems = 12;
constexpr int minimumTextWidth = 90;
constexpr int maximumItemHeight = 22;

/** The help of the component or of its nearest ancestor that has one. */
juce::String helpUnder (juce::Component* component)
{
    // Starts at the component itself, so a control's own help wins over its parents'; the result
    // is empty when no ancestor has the property.
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (c->getProperties().contains (helpProperty))
            return getHelp (*c);
    return {};
}

juce::Font footerFont()
{
    return interFont (12.0f, 0);
}
}

FooterBar::FooterBar (juce::Component& watchedComponent) : watched (watchedComponent)
{
    watched.addMouseListener (this, true);
}

FooterBar::~FooterBar()
{
    watched.removeMouseListener (this);
}

void FooterBar::addItem (juce::Component* component, int width)
{
    items.push_back ({ component, width });
    addAndMakeVisible (component);
    resized();
}

void FooterBar::mouseMove (const juce::MouseEvent& event)
{
    // Moving within one component sends no enter, so moves re-run the same lookup; the equality
    // check there keeps repeated moves from repainting.
    mouseEnter (event);
}

void FooterBar::mouseEnter (const juce::MouseEvent& event)
{
    if (auto text = helpUnder (event.eventComponent); text != helpText)
    {
        helpText = std::move (text);
        repaint();
    }
}

void FooterBar::mouseExit (const juce::MouseEvent&)
{
    if (helpText.isNotEmpty())
    {
        helpText.clear();
        repaint();
    }
}

void FooterBar::resized()
{
    const auto bounds = getLocalBounds();
    const auto inner = juce::jmax (0, bounds.getHeight() - 2);
    // Items get at most 22 px and leave 4 px above and below within the inner height; e.g. a 30 px
    // bar gives inner 28, item height 20 and top 14 / 2 + 2 = 6.
    const auto itemHeight = juce::jmin (inner - 8, maximumItemHeight);
    const auto itemTop = bounds.getY() + (inner - itemHeight) / 2 + 2;

    // room is the width still free, measured from itemGap in; no item takes more than room, so on
    // a narrow bar later items shrink to zero width instead of crossing the left edge. E.g. width
    // 200 with items 60 and 50: room 184, the first at 132..192, room 116, the second at 74..124.
    auto room = juce::jmax (0, bounds.getWidth() - 2 * itemGap);
    for (const auto& item : items)
    {
        const auto width = juce::jmin (room, item.width);
        item.component->setBounds (bounds.getX() + room - width + itemGap, itemTop, width, itemHeight);
        room -= width;
        room -= juce::jmin (room, itemGap);
    }
    repaint();
}

juce::Rectangle<int> FooterBar::getTextArea() const
{
    const auto bounds = getLocalBounds();
    auto left = bounds.getX() + textInset;
    auto width = juce::jmax (0, bounds.getWidth() - 2 * textInset);

    const juce::Component* leftmost = nullptr;
    for (const auto& item : items)
        if (item.component->isVisible() && (leftmost == nullptr || item.component->getX() < leftmost->getX()))
            leftmost = item.component;
    if (leftmost != nullptr)
    {
        const auto right = leftmost->getX() - textGapBeforeItems;
        // When the leftmost item sits inside the inset, right falls left of it; left is pulled
        // back to right, so the width becomes zero rather than negative.
        left = juce::jmin (left, right);
        width = right - left;
    }
    return { left, bounds.getY() + 2, width, juce::jmax (0, bounds.getHeight() - 2) };
}

juce::String FooterBar::getShownText() const
{
    const auto areaWidth = getTextArea().getWidth();
    // The width check comes first, so a narrow bar shows nothing even over a control that has
    // help.
    if (areaWidth < minimumTextWidth)
        return {};
    if (helpText.isNotEmpty())
        return helpText;
    return footerFont().getStringWidth (longHint) > areaWidth ? shortHint : longHint;
}

void FooterBar::paint (juce::Graphics& g)
{
    const auto& palette = theme();
    g.setColour (palette.backgroundDeep.withAlpha (0.7f));
    g.fillRect (getLocalBounds());
    g.setColour (palette.outlineSoft);
    g.fillRect (0, 0, getWidth(), 1);

    const auto text = getShownText();
    if (text.isEmpty())
        return;

    const auto area = getTextArea();
    auto font = footerFont();
    g.setColour (helpText.isNotEmpty() ? palette.textSecondary : palette.textDim);
    // Text that fits at 12 px is drawn on one line; anything longer drops to 11 px and may wrap
    // onto two lines.
    if (font.getStringWidth (text) <= area.getWidth())
    {
        g.setFont (font);
        drawTextSqueezed (g, text, area.toFloat(), juce::Justification::centredLeft, false);
        return;
    }
    g.setFont (interFont (11.0f, 0));
    drawFittedTextCrisp (g, text, area, juce::Justification::centredLeft, 2, 1.0f);
}
}

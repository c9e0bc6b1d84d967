/*
 * Draws a row of text cells on a glass screen and keeps one selected index. Clicks, keys and
 * accessibility presses all go through selectSegment, while owners set the index quietly through
 * setSelected. A single segment is an on/off switch where -1 means off, and an "OFF"/"ON" pair
 * toggles on any click. Other counts pick the cell under the pointer. Cell bounds are worked out
 * from the current width on every paint, so no layout state is kept.
 */
#include "framework/interface/SegmentSwitch.h"

#include "framework/interface/CrispText.h"
#include "framework/interface/Fonts.h"
#include "framework/interface/PointerHold.h"
#include "framework/interface/ScreenFaces.h"
#include "framework/interface/VeskFocusRing.h"
#include "framework/interface/WidgetAccessibility.h"

namespace kalvo::vesk
{
namespace
{
constexpr float cellInset = 2.4f;
constexpr float cellCorner = 2.0f;
const juce::Colour litCellText (0xff1c1c20);
const juce::Colour cellText (0xffc8c8d0);
}

// A one-segment switch starts off (-1); any other count, zero included, starts at 0.
SegmentSwitch::SegmentSwitch (juce::StringArray segmentTexts, const juce::String& title)
    : segments (std::move (segmentTexts)), selected (segments.size() == 1 ? -1 : 0)
{
    setTitle (title);
    makeControlFocusable (*this);
}

// One segment allows -1 and 0; otherwise 0..size-1, with zero segments pinned to 0. With three
// segments 5 becomes 2 and -1 becomes 0, so the arrow keys stop at the ends.
int SegmentSwitch::clampIndex (int index) const
{
    return segments.size() == 1 ? juce::jlimit (-1, 0, index) : juce::jlimit (0, juce::jmax (0, segments.size() - 1), index);
}

// The texts must match exactly, case included, for a two-segment switch to toggle instead of
// picking by position.
bool SegmentSwitch::isOnOffPair() const
{
    return segments.size() == 2 && segments[0] == "OFF" && segments[1] == "ON";
}

void SegmentSwitch::selectSegment (int index)
{
    if (index == selected || ! isEnabled())
        return;
    // onChange receives the clamped index, not the requested one.
    setSelected (index);
    if (onChange)
        onChange (selected);
}

void SegmentSwitch::setSelected (int index)
{
    const auto clamped = clampIndex (index);
    if (clamped == selected)
        return;
    selected = clamped;
    repaint();
}

// For more than one segment this flips between 0 and 1, sending any other selection to 1.
void SegmentSwitch::clickToggle()
{
    if (segments.size() == 1)
        selectSegment (selected == 0 ? -1 : 0);
    else
        selectSegment (selected == 1 ? 0 : 1);
}

void SegmentSwitch::mouseDown (const juce::MouseEvent& event)
{
    const auto n = segments.size();
    // The cell is x / width * n, truncated: width 90, three segments and x 61 give 2.03, so cell
    // 2. The clamp covers presses at or past the right edge.
    if (n == 1 || isOnOffPair())
        clickToggle();
    else if (n > 1 && getWidth() > 0)
        selectSegment (juce::jlimit (0, n - 1, (int) ((float) event.x / (float) getWidth() * (float) n)));
}

bool SegmentSwitch::keyPressed (const juce::KeyPress& key)
{
    const auto n = segments.size();
    if (n == 0)
        return false;
    // While isPointerHeld() reports true, every key is consumed and ignored.
    if (isPointerHeld())
        return true;
    // Return steps forward with wrap-around, so the third of three goes to the first; a single
    // segment toggles instead.
    if (key == juce::KeyPress::returnKey)
    {
        if (n == 1)
            clickToggle();
        else
            selectSegment ((selected + 1) % n);
        return true;
    }
    // A one-segment switch leaves left and right unhandled.
    if (n > 1 && key == juce::KeyPress::leftKey)
    {
        selectSegment (selected - 1);
        return true;
    }
    if (n > 1 && key == juce::KeyPress::rightKey)
    {
        selectSegment (selected + 1);
        return true;
    }
    return false;
}

void SegmentSwitch::paintSelectedCell (juce::Graphics& g, juce::Rectangle<float> cell) const
{
    juce::Path shape;
    shape.addRoundedRectangle (cell, cellCorner);
    juce::DropShadow (juce::Colours::black.withAlpha (0.7f), 3, { 0, 1 }).drawForPath (g, shape);

    juce::ColourGradient pearl (juce::Colours::white, 0.0f, cell.getY(), juce::Colour (0xffb3b3ba), 0.0f,
                                cell.getBottom(), false);
    pearl.addColour (0.55, juce::Colour (0xffe2e2e6));
    g.setGradientFill (pearl);
    g.fillPath (shape);

    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.drawLine (cell.getX() + 2.0f, cell.getY() + 0.7f, cell.getRight() - 2.0f, cell.getY() + 0.7f, 1.0f);
}

void SegmentSwitch::paint (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat().reduced (1.0f);
    drawGlassScreen (g, r, finishProvider ? finishProvider() : Finish::Purple);

    const auto n = segments.size();
    if (n > 0)
    {
        // Cells split the inset width equally: a 122 px component gives a 120 px screen, 115.2 px
        // inside, and 38.4 px per cell for three segments. jmax keeps tiny sizes from going
        // negative.
        const auto m = juce::jmax ((r.getWidth() - 2.0f * cellInset) / (float) n, 0.0f);
        const auto height = juce::jmax (r.getHeight() - 2.0f * cellInset, 0.0f);
        for (int i = 0; i < n; ++i)
        {
            const juce::Rectangle<float> cell (r.getX() + cellInset + (float) i * m, r.getY() + cellInset, m, height);
            const auto lit = i == selected;
            if (lit)
                paintSelectedCell (g, cell);

            // Text is fitted in stages: first drop the extra kerning, then shrink the height in
            // proportion to the overflow (to no less than 72 %), and leave any remainder to
            // drawTextSqueezed.
            auto font = condensedFont (10.5f, 3, false);
            const auto room = m - 2.0f;
            if (font.getStringWidthFloat (segments[i]) > room)
                font.setExtraKerningFactor (0.0f);
            if (const auto width = font.getStringWidthFloat (segments[i]); width > room)
                font.setHeight (font.getHeight() * juce::jmax (room / width, 0.72f));
            g.setFont (font);
            g.setColour (lit ? litCellText : cellText.withAlpha (0.8f));
            drawTextSqueezed (g, segments[i], cell, juce::Justification::centred, false);
        }
    }
    drawVeskFocusRing (*this, g, 3.5f);
}

std::unique_ptr<juce::AccessibilityHandler> SegmentSwitch::createAccessibilityHandler()
{
    const auto n = segments.size();
    // More than two segments read as a combo box; a press steps to the next segment with
    // wrap-around.
    if (n > 2)
        return pressHandlerWithText (*this, juce::AccessibilityRole::comboBox,
                                     [this, n] { selectSegment ((selected + 1) % n); },
                                     [this] { return segments[selected]; });
    // One or two segments read as a toggle, checked when the last index is selected: on (0) for
    // one segment, the second segment for two.
    return pressHandler (
        *this, juce::AccessibilityRole::toggleButton,
        [this, n] {
            if (n == 1)
                clickToggle();
            else
                selectSegment (1 - selected);
        },
        [this, n] { return checkableState (selected == n - 1); });
}
}

/*
 * Turns pointer events on the equalizer display into band edits, hover state, cursor and help
 * text. Movement runs through updateHover, which picks the hovered band and the band whose label
 * is shown, then sets the cursor, the analyzer's hover position and the help line in that order. A
 * press hits a label button, grabs a node, opens a menu, or arms a peak press that becomes a new
 * bell band once the pointer moves far enough. dragBand, pressSource and peakPressArmed are shared
 * by press, drag and release, and events from another pointer are ignored while one holds a drag.
 */
#include "equalizer/editor/EqDisplay.h"
#include "equalizer/editor/ParameterEdits.h"
#include "equalizer/engine/FilterSettings.h"
#include "framework/interface/HelpText.h"

namespace quirn
{
namespace
{
// Distance in pixels within which a node counts as hit; findNodeAt starts with this as its best
// distance, so only nodes strictly closer qualify.
constexpr float nodeHitRadius = 14.0f;
// Margin in pixels around a label box, and around the node square, so the pointer can cross the
// gap between them without losing the label.
constexpr float nearDistance = 6.0f;
// Horizontal distance in pixels from the analyzer's hovered peak within which a press arms a peak
// drag.
constexpr float peakPressReach = 28.0f;
// A peak press must move at least this many pixels from its anchor before a band is added, so a
// plain click on a peak adds nothing.
constexpr float peakDragDistance = 5.0f;

// With halfSide 9 this is an 18 by 18 pixel square centred on the node.
juce::Rectangle<float> nodeSquare (juce::Point<float> centre, float halfSide)
{
    return juce::Rectangle<float> (2.0f * halfSide, 2.0f * halfSide).withCentre (centre);
}

// Prefixes the one-based band number, so band index 2 gives "Band 3: ...".
juce::String bandHelp (int band, const juce::String& text) { return "Band " + juce::String (band + 1) + ": " + text; }
}

// Bands that are off are skipped, and on equal distances the lower index wins because only a
// strictly smaller distance replaces the pick.
int EqDisplay::findNodeAt (juce::Point<float> point) const
{
    int nearest = -1;
    float nearestDistance = nodeHitRadius;
    for (int b = 0; b < numBands; ++b)
    {
        if (! readBand (b).on)
            continue;
        const auto distance = getNodePosition (b).getDistanceFrom (point);
        if (distance < nearestDistance)
        {
            nearest = b;
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool EqDisplay::isNearLabel (int band, juce::Point<float> point) const
{
    // Uses the label's position after it has moved clear of covered areas, which is where
    // paintLabel draws it.
    return getLabelLayout (band, true).box.expanded (nearDistance).contains (point);
}

// hoverBand is the band a press would drag and labelBand the band whose label is shown; they
// differ when the pointer is over another node but still inside the shown label's area, so the
// label stays open while the pointer travels toward its buttons.
void EqDisplay::updateHover (juce::Point<float> point)
{
    lastMousePosition = point;

    // A label for a band that has been switched off is dropped.
    const auto label = labelBand >= 0 && readBand (labelBand).on ? labelBand : -1;
    const auto node = findNodeAt (point);
    // The shown label's box joined with an 18-pixel square around its node, grown by nearDistance,
    // so the gap between node and label keeps the label alive.
    const auto nearLabelArea = [&]
    {
        const auto box = getLabelLayout (label, true).box;
        const auto square = nodeSquare (getNodePosition (label), 9.0f);
        return (box.isEmpty() ? square : square.getUnion (box)).expanded (nearDistance).contains (point);
    };

    int newHover = -1, newLabel = -1;
    // During a drag the dragged band keeps both roles whatever lies under the pointer.
    if (dragBand >= 0)
        newHover = newLabel = dragBand;
    else if (node >= 0 && (label < 0 || node == label))
        newHover = newLabel = node;
    else if (node >= 0)
    {
        // On the label itself the label stays and no node is hovered, so a press goes to the label
        // rather than the node beneath it.
        if (isNearLabel (label, point))
            newLabel = label;
        else if (nearLabelArea())
            newHover = node, newLabel = label;
        else
            newHover = newLabel = node;
    }
    else if (label >= 0 && nearLabelArea())
        newLabel = label;

    // Repaints only when either choice changed.
    if (newHover != hoverBand || newLabel != labelBand)
    {
        hoverBand = newHover;
        labelBand = newLabel;
        repaintUncovered();
    }

    const auto button = hitTestLabel (point);
    // The range badge counts only when no node is hovered and no label button is under the
    // pointer.
    const bool overBadge = hoverBand < 0 && button == 0 && hitTestRangeBadge (point);
    updateCursor (button, overBadge);
    // The analyzer looks for a peak under the pointer first, so that the help can offer it.
    updateAnalyzerHover();
    updateHelp (button, overBadge);
}

void EqDisplay::updateCursor (int labelButton, bool overBadge)
{
    // Label buttons and the range badge get a pointing hand; otherwise a hovered node gets the
    // dragging hand and empty plot the crosshair.
    if (labelButton != 0 || overBadge)
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    else
        setMouseCursor (hoverBand < 0 ? juce::MouseCursor::CrosshairCursor : juce::MouseCursor::DraggingHandCursor);
}

void EqDisplay::updateHelp (int labelButton, bool overBadge)
{
    // Help is chosen by priority: label buttons (codes 1 bypass, 2 listen, 3 remove), then a
    // hovered node, the range badge, an active listen, a hovered analyzer peak, and last the idle
    // text.
    juce::String help;
    if (labelButton == 1)
        help = "Bypass: mutes this band and keeps its settings (or double-click the node)";
    else if (labelButton == 2)
        help = "Listen: click to hear only this band's region, click again to stop. Drag moves it";
    else if (labelButton == 3)
        help = "Remove: deletes this band (or Alt-click the node)";
    else if (hoverBand >= 0 && juce::ModifierKeys::getCurrentModifiers().isAltDown())
        help = bandHelp (hoverBand, "Alt-click removes it, Alt-wheel changes its type");
    else if (hoverBand >= 0)
    {
        const auto type = readBand (hoverBand).type;
        // Cut filters get a shorter hint without the axis lock and the menu.
        help = bandHelp (hoverBand, type == FilterType::lowCut || type == FilterType::highCut
                                        ? "drag, wheel = Q (Q 0.71 = no bump), double-click = bypass"
                                        : "drag (Ctrl = one axis), wheel = Q, double-click = bypass, right-click = menu");
    }
    else if (overBadge)
        help = juce::String (juce::CharPointer_UTF8 ("Display range: click for \xc2\xb1" "6 / 12 / 24 / 30 dB. View only, the sound stays"));
    else if (listenBand >= 0)
        help = "Listening to band " + juce::String (listenBand + 1) + ": click its headphones key again to stop";
    else if (analyzer.getHoveredPeak().valid)
        help = "Peak: drag from here to put a band on it. Double-click: new band at the mouse";
    else
        help = idleHelpText;

    // Sets the help only when it changed, so moving over one spot does not keep resetting it.
    if (help != kalvo::getHelp (*this))
        kalvo::setHelp (*this, help);
}

void EqDisplay::updateAnalyzerHover()
{
    const bool overPlot = mouseInside && plotArea.contains (lastMousePosition);
    analyzer.setPlotHovered (overPlot);
    // The analyzer follows the pointer only over the plot with no node hovered, no label shown, no
    // drag and no range badge; its x is given relative to the analyzer component.
    if (overPlot && hoverBand < 0 && labelBand < 0 && dragBand < 0 && ! hitTestRangeBadge (lastMousePosition))
        analyzer.setHoverX (lastMousePosition.x - (float) analyzer.getX());
    else
        analyzer.setHoverX (std::nullopt);
}

void EqDisplay::mouseMove (const juce::MouseEvent& event)
{
    mouseInside = true;
    updateHover (event.position);
    repaintUncovered();
}

void EqDisplay::mouseExit (const juce::MouseEvent&)
{
    // Leaving clears hover and label so neither stays drawn, and the analyzer stops following.
    mouseInside = false;
    hoverBand = labelBand = -1;
    updateAnalyzerHover();
    repaintUncovered();
}

bool EqDisplay::isFromAnotherPointer (const juce::MouseEvent& event) const
{
    // True only while this display holds a drag or an armed peak press and the event comes from a
    // different input source than the press, with that press's source still dragging.
    return (dragBand >= 0 || peakPressArmed) && event.source != pressSource && pressSource.isDragging();
}

void EqDisplay::mouseDown (const juce::MouseEvent& event)
{
    // A second finger or a pen would open its gestures over the held drag's, and one set of
    // them would never close. Any other press finds the last release missed.
    if (isFromAnotherPointer (event))
        return;
    // A drag left open by a missed release is closed before this press starts.
    endDrag();
    pressSource = event.source;
    peakPressArmed = false;
    listenPressActive = false;
    // The first press of a series records its time and clears the removal flag, both read by
    // doubleClickActs.
    if (event.getNumberOfClicks() == 1)
    {
        clickSeriesStart = event.eventTime;
        clicksRemovedBand = false;
    }
    const auto p = event.position;
    // Captured before handling, since removing or selecting may change labelBand.
    const auto label = labelBand;
    const bool menu = event.mods.isPopupMenu();

    switch (hitTestLabel (p))
    {
        case 1:
            toggleBandBypass (label);
            return;
        case 2:
            listenPressActive = true;
            // Whether this band was already being listened to decides in mouseUp whether the
            // release stops listening.
            listenWasActive = listenBand == label;
            if (listenBand != label)
            {
                listenBand = label;
                processor.soloBand.store (label);
            }
            selectBand (label);
            // The listen key also starts a drag, so pressing it and dragging moves the band.
            beginBandDrag (label, event);
            repaintUncovered();
            return;
        case 3:
            removeBand (label);
            // Marks the series so the second click of a double-click does nothing on the display.
            clicksRemovedBand = true;
            return;
        default:
            break;
    }

    // A press inside the shown label, outside its buttons, acts on that band even when another
    // node lies beneath.
    if (label >= 0 && readBand (label).on && isNearLabel (label, p))
    {
        selectBand (label);
        if (menu)
            showBandMenu (label);
        else
            beginBandDrag (label, event);
        return;
    }

    const auto node = findNodeAt (p);
    if (menu)
    {
        if (node >= 0)
        {
            selectBand (node);
            showBandMenu (node);
        }
        else
        {
            showScreenMenu();
        }
    }
    else if (node >= 0 && event.mods.isAltDown())
    {
        removeBand (node);
        clicksRemovedBand = true;
    }
    else if (node >= 0)
    {
        selectBand (node);
        beginBandDrag (node, event);
    }
    else if (hitTestRangeBadge (p))
        showRangeMenu();
    else
    {
        // A press on empty plot clears the selection and may arm a peak press.
        selectBand (-1);
        armPeakPress (p);
    }
}

void EqDisplay::armPeakPress (juce::Point<float> point)
{
    const auto& peak = analyzer.getHoveredPeak();
    // The peak x is relative to the analyzer, hence the added analyzer x. For a peak at 200 in an
    // analyzer placed at x 10, presses strictly between x 182 and 238 arm it.
    if (peak.valid && std::abs (point.x - ((float) analyzer.getX() + peak.x)) < peakPressReach)
    {
        peakPressFrequency = peak.frequency;
        peakPressArmed = true;
        dragAnchor = point;
    }
}

bool EqDisplay::startPeakDrag (const juce::MouseEvent& event)
{
    // Returns false while the pointer is still within peakDragDistance of the anchor, leaving the
    // press armed for the next drag event.
    if (event.position.getDistanceFrom (dragAnchor) < peakDragDistance)
        return false;
    peakPressArmed = false;
    const auto band = addBand (FilterType::bell, peakPressFrequency, 0.0f);
    // If addBand gives a negative index the press is already disarmed and no drag begins.
    if (band < 0)
        return false;

    // Q is set in its own closed gesture before the drag's gestures open.
    setInGesture (*processor.bandParameters[(size_t) band].q, 2.0f);
    dragBand = band;
    dragStartFrequency = peakPressFrequency;
    dragStartGain = 0.0f;
    dragStartQ = 2.0f;
    // Shift at the moment the drag starts selects fine mode; the axis lock starts cleared.
    fineMode = event.mods.isShiftDown();
    axisLock = 0;
    dragStarted = true;
    openDragGestures (band);
    // With dragBand now set, the analyzer stops following the pointer.
    updateAnalyzerHover();
    return true;
}

void EqDisplay::mouseDrag (const juce::MouseEvent& event)
{
    if (isFromAnotherPointer (event))
        return;
    // An armed press that has not moved far enough swallows the drag; once a band is created, this
    // same event already moves it.
    if (peakPressArmed && ! startPeakDrag (event))
        return;
    if (dragBand >= 0)
        dragBandTo (event.position, event.mods);
}

void EqDisplay::mouseUp (const juce::MouseEvent& event)
{
    if (isFromAnotherPointer (event))
        return;
    peakPressArmed = false;
    if (listenPressActive)
    {
        // Stops listening in two cases: a press on a band already listened to with dragStarted
        // false, or a drag of a band that was not; a click that started listening or a drag of an
        // already listened band keeps it on.
        if (listenWasActive != dragStarted && listenBand >= 0)
            stopListening();
        listenPressActive = false;
    }
    endDrag();
    // Hover is recomputed at the release point, which may be far from where the drag began.
    updateHover (event.position);
}

bool EqDisplay::doubleClickActs (const juce::MouseEvent& event) const
{
    // JUCE counts a press into a series within two double-click timeouts of its first press. A series whose
    // first press went elsewhere (the band panel's Remove key, hidden by that press) is not this display's.
    const auto sinceFirstPress = (event.mouseDownTime - clickSeriesStart).inMilliseconds();
    // The press must fall 0 to two timeouts after the series start; with a 400 ms timeout, a press
    // 900 ms after the series began is ignored.
    return ! clicksRemovedBand && sinceFirstPress >= 0 && sinceFirstPress <= 2 * juce::MouseEvent::getDoubleClickTimeout();
}

void EqDisplay::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (isFromAnotherPointer (event))
        return;
    const auto p = event.position;
    // Double-clicks on label buttons or inside the shown label do nothing.
    if (! doubleClickActs (event) || hitTestLabel (p) != 0 || (labelBand >= 0 && readBand (labelBand).on && isNearLabel (labelBand, p)))
        return;

    const auto node = findNodeAt (p);
    if (node >= 0)
    {
        toggleBandBypass (node);
        return;
    }

    const auto frequency = xToFrequency (p.x);
    // A double-click on empty plot adds a band: below 45 Hz a low cut, above 14000 Hz a high cut,
    // otherwise a bell.
    const auto type = frequency < 45.0f ? FilterType::lowCut : frequency > 14000.0f ? FilterType::highCut : FilterType::bell;
    auto gain = 0.0f;
    if (type == FilterType::bell && curveHeight() > 0.0f)
    {
        // The pointer's y maps linearly from topDb at the plot top to bottomDb one curveHeight
        // lower, then is divided by the gain scale (floored at 0.05) and clamped to 30 dB either
        // way. With topDb 12, bottomDb -12, curveHeight 200 and the pointer 50 px down, pointerDb
        // is 6; at scale 0.5 the band gets 12 dB.
        const auto pointerDb = topDb - (p.y - plotArea.getY()) / curveHeight() * (topDb - bottomDb);
        gain = juce::jlimit (-30.0f, 30.0f, pointerDb / std::max (gainScale(), 0.05f));
    }
    addBand (type, frequency, gain);
}

void EqDisplay::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    const auto direction = wheel.isReversed ? -1.0f : 1.0f;
    if (event.mods.isAltDown())
    {
        // A type change may set Q in a gesture of its own, which a node drag holds open.
        const auto node = findNodeAt (event.position);
        // Alt-wheel over a node steps its type, but not during a drag.
        if (node >= 0 && dragBand < 0)
            stepTypeByWheel (node, wheel.deltaY * direction);
        return;
    }

    const auto node = findNodeAt (event.position);
    // Without a node under the pointer the wheel adjusts the selected band's Q; horizontal wheel
    // motion is used when there is no vertical motion.
    const auto band = node >= 0 ? node : selectedBand;
    if (band < 0 || ! readBand (band).on)
        return;
    const auto delta = (wheel.deltaY != 0.0f ? wheel.deltaY : wheel.deltaX) * direction;
    if (delta != 0.0f)
        stepQByWheel (band, delta, event.mods.isShiftDown());
}
}

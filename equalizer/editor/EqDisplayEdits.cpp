/*
 * Carries pointer, wheel and menu edits from the display into band parameters. Adding, removing,
 * bypassing and wheel type changes each run inside a NamedCommand scope that names the undo step,
 * and addBand also holds every parameter it sets in ScopedGestures. A drag runs beginBandDrag,
 * then dragBandTo on each move, then endDrag. Begin opens gestures on frequency, gain and Q, each
 * move maps pixel offsets from a stored anchor and start values, and end closes the gestures and
 * clears dragBand. reanchorDrag resets that anchor mid-drag whenever the Shift scaling changes or
 * a wheel step alters Q.
 */
#include "equalizer/editor/BandControlRules.h"
#include "equalizer/editor/BandShape.h"
#include "equalizer/editor/EqDisplay.h"
#include "equalizer/editor/ParameterEdits.h"
#include "equalizer/engine/FilterSettings.h"
#include "framework/interface/Knob.h"
#include "framework/processor/NamedCommand.h"

#include <cmath>

namespace quirn
{
namespace
{
// Below this the pointer or a peak asked for no gain at all.
constexpr float negligibleGainDb = 0.3f;
// Vertical drag of a gainless band doubles Q for every 60 px upward and halves it for every 60 px
// downward.
constexpr float qPerDoubling = 60.0f;
// With Shift held, pointer travel counts at 15%: 100 px moves the band as 15 px would.
constexpr float fineDragFactor = 0.15f;
// Under Ctrl the axis is chosen once the pointer is 6 px from the anchor.
constexpr float axisLockDistance = 6.0f;
// The wheel counts in the notches of this platform's mouse wheel, as the knobs do; a type
// step needs nine tenths of one (exact: 27/128 of a delta on Windows).
const float wheelNotch = kalvo::Knob::wheelNotchDelta();
const float typeWheelStep = wheelNotch * 27.0f / 30.0f;

bool isCut (int type) { return type == FilterType::lowCut || type == FilterType::highCut; }
}

int EqDisplay::addBand (int type, float frequency, float gain)
{
    int slot = -1;
    // Takes the lowest-numbered band that is off; with all numBands on, nothing is added and -1 is
    // returned.
    for (int b = 0; b < numBands && slot < 0; ++b)
        if (! readBand (b).on)
            slot = b;
    if (slot < 0)
        return -1;

    {
        kalvo::NamedCommand command (processor.parameters, "Add band");
        auto& p = processor.bandParameters[(size_t) slot];
        // The threshold keeps the slot's previous value.
        const ScopedGestures gestures { p.type,  p.freq, p.gain,  p.q,   p.slope, p.stereo, p.dyn,
                                        p.byp,   p.on,   p.ratio, p.dmode, p.att, p.rel,    p.bslope };
        const bool bell = type == FilterType::bell;
        setRealValue (*p.type, (float) type);
        setRealValue (*p.freq, frequency);
        // A gain within ±0.3 dB is set to exactly 0.
        setRealValue (*p.gain, std::abs (gain) < negligibleGainDb ? 0.0f : gain);
        // Bells start at Q 1 and slope 1, every other type at Q 0.7071 and slope 3.
        setRealValue (*p.q, bell ? 1.0f : 0.7071f);
        setRealValue (*p.slope, bell ? 1.0f : 3.0f);
        setRealValue (*p.bslope, 0.0f);
        setRealValue (*p.stereo, 0.0f);
        setRealValue (*p.dyn, 0.0f);
        setRealValue (*p.ratio, 1.0f);
        setRealValue (*p.dmode, 0.0f);
        setRealValue (*p.att, 0.0f);
        setRealValue (*p.rel, 0.0f);
        setRealValue (*p.byp, 0.0f);
        setRealValue (*p.on, 1.0f);
    }
    // The inner block ends the command and gestures before the new band is selected.
    selectBand (slot);
    return slot;
}

void EqDisplay::removeBand (int band)
{
    if (band < 0)
        return;
    // Listening is stopped before the band is switched off.
    if (band == listenBand)
        stopListening();
    {
        kalvo::NamedCommand command (processor.parameters, "Remove band");
        setInGesture (*processor.bandParameters[(size_t) band].on, 0.0f);
    }
    if (band == selectedBand)
        selectBand (-1);
    // Hover and label state are cleared whichever band they pointed at.
    hoverBand = labelBand = -1;
    repaintUncovered();
}

void EqDisplay::toggleBandBypass (int band)
{
    if (band < 0 || ! readBand (band).on)
        return;
    const bool bypassed = readBand (band).bypassed;
    {
        kalvo::NamedCommand command (processor.parameters, bypassed ? "Enable band" : "Bypass band");
        setInGesture (*processor.bandParameters[(size_t) band].byp, bypassed ? 0.0f : 1.0f);
    }
    repaintUncovered();
}

void EqDisplay::setBandType (int band, int type)
{
    // The old type and Q are read before the type changes, since the Q rule compares against them;
    // the callers in these files wrap this in their own NamedCommand.
    const auto before = readBand (band);
    auto& p = processor.bandParameters[(size_t) band];
    setInGesture (*p.type, (float) type);
    // A cut with the bell's default Q would have a bump; start it maximally flat instead.
    if (isCut (type) && ! isCut (before.type) && std::abs (before.q - 1.0f) <= 0.001f)
        setInGesture (*p.q, 0.70710677f);
}

void EqDisplay::openDragGestures (int band)
{
    auto& p = processor.bandParameters[(size_t) band];
    p.freq->beginChangeGesture();
    p.gain->beginChangeGesture();
    p.q->beginChangeGesture();
}

void EqDisplay::endDrag()
{
    if (dragBand < 0)
        return;
    auto& p = processor.bandParameters[(size_t) dragBand];
    // Gestures close in the reverse order of openDragGestures; with no drag in progress this does
    // nothing.
    p.q->endChangeGesture();
    p.gain->endChangeGesture();
    p.freq->endChangeGesture();
    dragBand = -1;
}

void EqDisplay::beginBandDrag (int band, const juce::MouseEvent& event)
{
    dragBand = band;
    const auto v = readBand (band);
    dragStartFrequency = v.frequency;
    dragStartGain = v.gain;
    dragStartQ = v.q;
    dragAnchor = event.position;
    dragLastPosition = event.position;
    // Fine mode starts from Shift at the press; later changes are caught in dragBandTo, which
    // reanchors.
    fineMode = event.mods.isShiftDown();
    axisLock = 0;
    dragStarted = false;
    openDragGestures (band);
}

void EqDisplay::reanchorDrag()
{
    // Taking the current values and the last pointer position as the new start keeps the band
    // where it is when the scaling of further travel changes.
    const auto v = readBand (dragBand);
    dragStartFrequency = v.frequency;
    dragStartGain = v.gain;
    dragStartQ = v.q;
    dragAnchor = dragLastPosition;
}

void EqDisplay::dragBandTo (juce::Point<float> position, const juce::ModifierKeys& modifiers)
{
    dragLastPosition = position;
    if (! dragStarted)
    {
        // Motion below 0.5 px, or 4 px while a listen press is active, leaves the band untouched;
        // once past that, the drag stays started.
        if (position.getDistanceFrom (dragAnchor) < (listenPressActive ? 4.0f : 0.5f))
            return;
        dragStarted = true;
    }
    if (modifiers.isShiftDown() != fineMode)
    {
        fineMode = modifiers.isShiftDown();
        reanchorDrag();
    }

    const auto k = fineMode ? fineDragFactor : 1.0f;
    auto dx = (position.x - dragAnchor.x) * k;
    auto dy = (position.y - dragAnchor.y) * k;
    if (modifiers.isCtrlDown())
    {
        // axisLock 1 keeps horizontal motion and 2 keeps vertical; it is fixed by the larger
        // scaled offset and reset when Ctrl is released.
        if (axisLock == 0 && position.getDistanceFrom (dragAnchor) >= axisLockDistance)
            axisLock = std::abs (dx) >= std::abs (dy) ? 1 : 2;
        if (axisLock == 1)
            dy = 0.0f;
        else if (axisLock == 2)
            dx = 0.0f;
    }
    else
    {
        axisLock = 0;
    }

    auto& p = processor.bandParameters[(size_t) dragBand];
    const auto nyquistCap = (float) (0.499 * sampleRate());
    // The node of a band above the cap is drawn at the cap: only sideways travel brings the band there.
    const auto startX = frequencyToX (std::min (dragStartFrequency, nyquistCap));
    // With no horizontal offset the stored frequency is kept exactly, so a vertical-only drag
    // never moves a band that sits above the cap down onto it.
    const auto f = dx == 0.0f ? dragStartFrequency : std::min (xToFrequency (startX + dx), nyquistCap);
    setClampedValue (*p.freq, f);

    const auto v = readBand (dragBand);
    if (v.hasGain())
    {
        // If topDb - bottomDb is 60 and curveHeight is 300, each pixel is 0.2 dB: a 50 px upward
        // move with gainScale 1 adds 10 dB, or 20 dB on a tilt shelf; gainScale is floored at
        // 0.05.
        const auto perPixel = (topDb - bottomDb) / curveHeight();
        const auto m = v.type == FilterType::tiltShelf ? 0.5f : 1.0f;
        const auto gain = dragStartGain - perPixel * dy / (std::max (gainScale(), 0.05f) * m);
        // A plot without height moves no gain.
        if (std::isfinite (gain))
            setRealValue (*p.gain, juce::jlimit (-30.0f, 30.0f, gain));
    }
    else if (hasQ (v.type, v.slope))
    {
        // Q follows the vertical offset alone and stays within 0.025 to 40.
        setRealValue (*p.q, juce::jlimit (0.025f, 40.0f, dragStartQ * std::pow (2.0f, -dy / qPerDoubling)));
    }
}

void EqDisplay::stepTypeByWheel (int band, float delta)
{
    // Wheel deltas add up until they reach typeWheelStep; the remainder is then cleared, so one
    // crossing moves one type however large the delta.
    typeWheelRemainder += delta;
    if (std::abs (typeWheelRemainder) < typeWheelStep)
        return;

    const auto current = readBand (band).type;
    // Up moves to the next of eight type indices and down to the previous, wrapping from 7 to 0
    // and back.
    const auto next = typeWheelRemainder > 0.0f ? (current + 1) % 8 : (current + 7) % 8;
    typeWheelRemainder = 0.0f;
    if (next == current)
        return;
    {
        kalvo::NamedCommand command (processor.parameters, "Change band type");
        setBandType (band, next);
    }
    selectBand (band);
}

void EqDisplay::stepQByWheel (int band, float delta, bool fine)
{
    // Reversing direction drops the leftover fraction.
    if (qWheelRemainder * delta < 0.0f)
        qWheelRemainder = 0.0f;
    const auto t = delta / wheelNotch + qWheelRemainder;
    // Whole notches become steps, truncated toward zero, and the fraction carries over: two deltas
    // of 0.6 notch give 0 steps then 1, keeping 0.2.
    const auto steps = (int) t;
    qWheelRemainder = t - (float) steps;

    const auto v = readBand (band);
    if (steps == 0 || ! hasQ (v.type, v.slope))
        return;

    auto q = v.q;
    // qWheelStep is called once per step, with the signed step count.
    for (int i = 0; i < std::abs (steps); ++i)
        q = qWheelStep (q, v.frequency, steps, fine);
    auto& parameter = *processor.bandParameters[(size_t) band].q;
    // A band that is not being dragged gets a gesture of its own.
    if (band != dragBand)
    {
        setInGesture (parameter, q);
        return;
    }
    // The dragged band's Q is in the drag's gesture, which the held button keeps open: the step
    // joins it, and the drag goes on from the new Q.
    setRealValue (parameter, q);
    reanchorDrag();
}
}

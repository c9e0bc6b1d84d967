/*
 * Binds one rotary control to one automatable parameter through a juce::ParameterAttachment, and
 * draws caption, face and value screen. Every edit from drag, wheel, keys, menu, typed or pasted
 * text and screen readers goes through setNormalisedValue, which clamps, snaps and wraps the write
 * in a gesture. The write returns through syncKnobFromParameter, which updates value and the
 * animation target; the vblank callback then eases the drawn value and hover each frame. The
 * typed-value editor is a child TextEditor that is always closed through a deferred hide, with a
 * desktop-wide click watcher closing it on outside clicks. An open drag gesture is ended on
 * mouse-up, on disabling, on hiding and in the destructor.
 */
#include "framework/interface/Knob.h"

#include "framework/interface/CaptionFace.h"
#include "framework/interface/Fonts.h"
#include "framework/interface/KnobFace.h"
#include "framework/interface/Palette.h"
#include "framework/interface/PointerHold.h"
#include "framework/interface/ScreenFaces.h"
#include "framework/interface/ValidUtf8.h"

#include <cmath>

namespace kalvo
{
namespace
{
// Dragging 220 px up covers the full range, and horizontal movement counts a quarter as much: 110
// px up moves 0.5, while 110 px right moves 0.125.
constexpr float dragPixelsForFullRange = 220.0f;
constexpr float dragHorizontalWeight = 0.25f;
constexpr float fineDragFactor = 0.1f;
// A press must move at least 3 px before a drag starts, so a plain click or double-click never
// nudges the value.
constexpr int dragThresholdPixels = 3;
// Caps how often a wheel rule is called for one notch, so a rule that creeps in tiny steps cannot
// loop without end.
constexpr int maxRuleCallsPerNotch = 64;
constexpr float fineWheelFactor = 0.125f;
constexpr float keyStep = 0.02f;
constexpr float fineKeyStep = 0.005f;
constexpr float pageStep = 0.1f;
// With a 64 px face square the radius is 32 / 1.45 ≈ 22.1 px.
constexpr float faceRadiusDivisor = 1.45f;

// Ids start at 1 because a dismissed popup menu reports 0, which performMenuItem ignores.
enum MenuItem
{
    resetItem = 1,
    enterValueItem,
    copyItem,
    pasteItem
};

bool containsDigit (const juce::String& text)
{
    return text.containsAnyOf ("0123456789");
}

// The number a text begins with: "4" of "4 : 1" or of "4:1"; none when its first word holds no digit.
std::optional<float> leadingNumber (const juce::String& text)
{
    // "4 : 1" gives the word "4" and so 4.0; "auto" holds no digit and gives none.
    const auto word = text.trim().upToFirstOccurrenceOf (" ", false, false);
    return containsDigit (word) ? std::optional<float> (word.getFloatValue()) : std::nullopt;
}

// The choice a text names: the one it reads as (blanks and case aside), else the one that begins with its
// number. JUCE's own reading takes any other text for the first choice.
std::optional<int> findChoice (const juce::AudioParameterChoice& choice, const juce::String& text)
{
    // Spaces are dropped and case is lowered, so "4 : 1", "4:1" and "4:1 " all compare equal.
    const auto squeezed = [] (const juce::String& s) { return s.removeCharacters (" ").toLowerCase(); };
    // What the value screen shows, through the base, where getText is public.
    const auto textOf = [&choice] (int index)
    { return static_cast<const juce::RangedAudioParameter&> (choice).getText (choice.convertTo0to1 ((float) index), 64); };
    // Exact names are tried before numbers, and the lowest matching index wins either way.
    for (int i = 0; i < choice.choices.size(); ++i)
        if (squeezed (textOf (i)) == squeezed (text))
            return i;
    if (const auto number = leadingNumber (text))
        for (int i = 0; i < choice.choices.size(); ++i)
            if (leadingNumber (textOf (i)) == number)
                return i;
    return std::nullopt;
}

// A proposal that is not a number (from a screen reader or a snap rule) keeps the current value: NaN would
// pass any clamp and end up in the parameter.
float clampToUnit (float proposed, float current)
{
    // For example, 1.3 with current 0.5 gives 1.0, and NaN gives 0.5.
    return std::isnan (proposed) ? current : juce::jlimit (0.0f, 1.0f, proposed);
}
}

//==============================================================================
class Knob::ValueInterface final : public juce::AccessibilityValueInterface
{
public:
    explicit ValueInterface (Knob& k) : knob (k) {}

    bool isReadOnly() const override { return false; }
    double getCurrentValue() const override { return knob.value; }
    // Passing false makes each screen-reader change its own gesture, unless a drag is open.
    void setValue (double newValue) override { knob.setNormalisedValue ((float) newValue, false); }
    juce::String getCurrentValueAsString() const override { return knob.valueText(); }
    void setValueAsString (const juce::String& text) override
    {
        // Text that names no value is ignored and leaves the parameter untouched.
        if (const auto normalised = knob.valueForText (text))
            knob.setNormalisedValue (*normalised, false);
    }
    AccessibleValueRange getRange() const override { return { { 0.0, 1.0 }, 0.01 }; }

private:
    Knob& knob;
};

//==============================================================================
Knob::OutsideClickWatcher::~OutsideClickWatcher()
{
    detach();
}

void Knob::OutsideClickWatcher::attach()
{
    // The flag keeps the listener registered once, and the destructor detaches it so the desktop
    // never keeps a listener that no longer exists.
    if (! attached)
        juce::Desktop::getInstance().addGlobalMouseListener (this);
    attached = true;
}

void Knob::OutsideClickWatcher::detach()
{
    if (attached)
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
    attached = false;
}

void Knob::OutsideClickWatcher::mouseDown (const juce::MouseEvent& event)
{
    if (callback)
        callback (event);
}

//==============================================================================
Knob::Knob (juce::RangedAudioParameter& parameterToControl, juce::UndoManager* undoManager, const juce::String& caption,
            Style knobStyle)
    : parameter (parameterToControl),
      attachment (parameterToControl, [this] (float newValue) { syncKnobFromParameter (newValue); }, undoManager),
      label (caption),
      style (knobStyle),
      vblank (this, [this] { animateKnob (juce::Time::getMillisecondCounterHiRes() / 1000.0); })
{
    // Hover is eased by hoverAnimation, so bare mouse activity needs no repaint.
    setRepaintsOnMouseActivity (false);
    setWantsKeyboardFocus (true);
    // A click does not take focus, so the focus ring appears only through keyboard navigation.
    setMouseClickGrabsKeyboardFocus (false);
    setTitle (label);
    wheelFunction = wheel::defaultFor (parameter);
    // This runs syncKnobFromParameter with the current value; the next line then puts the face
    // there at once instead of easing it in from 0.
    attachment.sendInitialUpdate();
    valueAnimation.current = valueAnimation.target = value;
}

Knob::~Knob()
{
    // Removed in mid-drag (the editor closed under the mouse): the host must not see the parameter held for good.
    if (dragging)
        endDrag();
    // The watcher is detached before its text entry is destroyed.
    clickWatcher.detach();
    textEntry.reset();
}

float Knob::wheelNotchDelta() noexcept
{
   #if JUCE_LINUX || JUCE_BSD
    return 50.0f / 256.0f;
   #else
    return 0.234375f;
   #endif
}

//==============================================================================
void Knob::setNormalisedValue (float normalised, bool partOfGesture)
{
    // The parameter's value is used here rather than value, so the comparison is with what the
    // host holds now.
    const auto current = parameter.getValue();
    auto v = clampToUnit (normalised, current);
    // The snap rule sees the already clamped proposal; its result is clamped again, and a NaN from
    // it keeps the current value.
    if (snapFunction)
        v = clampToUnit (snapFunction (v, current), current);
    const auto real = parameter.convertFrom0to1 (v);

    // A wheel or key in mid-drag joins the drag's gesture: one of its own would end it while the button is held.
    // The drag then goes on from the new value.
    const auto ownGesture = ! partOfGesture && ! dragging;
    // For example, mid-drag at 0.5 with dragStartValue 0.3, a wheel step to 0.55 moves
    // dragStartValue to 0.35, so the next drag move goes on from 0.55.
    if (! partOfGesture && dragging)
        dragStartValue += v - current;
    if (ownGesture)
        attachment.beginGesture();
    attachment.setValueAsPartOfGesture (real);
    // onChange fires even when the value did not change.
    if (onChange)
        onChange();
    if (ownGesture)
        attachment.endGesture();
}

void Knob::resetToDefault()
{
    // The provider gives a real value, which is converted; the parameter's default is already
    // normalised.
    const auto target = defaultValueProvider ? parameter.convertTo0to1 (defaultValueProvider()) : parameter.getDefaultValue();
    setNormalisedValue (target, false);
}

juce::String Knob::valueText() const
{
    if (valueTextProvider)
        if (const auto text = valueTextProvider(); text.isNotEmpty())
            return text;
    // value is normalised, and the text is limited to 32 characters.
    return parameter.getText (value, 32);
}

bool Knob::looksLikeNumber (const juce::String& text)
{
    // Trimming bytes that are no UTF-8 would read past the end of the text.
    if (! isValidUtf8 (text))
        return false;
    // "-6.0 dB" passes, while "auto" and texts of 24 or more characters do not.
    const auto trimmed = text.trim();
    return trimmed.length() < 24 && containsDigit (trimmed);
}

//==============================================================================
juce::PopupMenu Knob::buildMenu()
{
    juce::PopupMenu menu;
    menu.addSectionHeader (parameter.getName (64));
    menu.addItem (resetItem, defaultValueProvider ? "Reset" : "Reset to default");
    menu.addItem (enterValueItem, "Enter value...");
    menu.addSeparator();
    menu.addItem (copyItem, "Copy value");
    // Paste is greyed out unless the clipboard looks like a number; performMenuItem checks again,
    // because the clipboard can change while the menu is open.
    menu.addItem (pasteItem, "Paste value", looksLikeNumber (juce::SystemClipboard::getTextFromClipboard()));
    return menu;
}

void Knob::performMenuItem (int itemId)
{
    switch (itemId)
    {
        case resetItem: resetToDefault(); break;
        case enterValueItem: showTextEntry(); break;
        case copyItem: juce::SystemClipboard::copyTextToClipboard (parameter.getText (value, 32)); break;
        case pasteItem:
            if (const auto text = juce::SystemClipboard::getTextFromClipboard(); looksLikeNumber (text))
                commitTypedValue (text);
            break;
        default: break;
    }
}

void Knob::showMenu()
{
    // The menu returns asynchronously and the knob may be gone by then, so the result is delivered
    // only through the SafePointer.
    buildMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                               [safe = juce::Component::SafePointer<Knob> (this)] (int result) {
                                   if (safe != nullptr)
                                       safe->performMenuItem (result);
                               });
}

//==============================================================================
void Knob::showTextEntry()
{
    // A second request while an entry is open does nothing.
    if (! isEnabled() || textEntry != nullptr)
        return;

    textEntry = std::make_unique<juce::TextEditor>();
    auto& editor = *textEntry;
    editor.setFont (valueFont (13.0f, 2));
    editor.setJustification (juce::Justification::centred);
    editor.setText (parameter.getText (value, 32), false);
    editor.selectAll();

    // The editor is at most 84 by 20 px and centred on the value screen, so it can spill past the
    // 58 px screen.
    const auto width = juce::jmin (getWidth(), 84);
    editor.setBounds (valueArea.getX() + (valueArea.getWidth() - width) / 2, valueArea.getY() + (valueArea.getHeight() - 20) / 2,
                      width, 20);
    editor.setTitle (label);

    // The callback holds a SafePointer to this editor, so a click that arrives after the entry was
    // closed or replaced is ignored.
    clickWatcher.callback = [this, safeEditor = juce::Component::SafePointer<juce::TextEditor> (&editor)] (const juce::MouseEvent& e) {
        handleClickOutsideTextEntry (e, safeEditor);
    };
    clickWatcher.attach();

    editor.onReturnKey = [this] { commitTextEntry(); };
    // Escape and focus loss close without committing; only Return commits.
    editor.onEscapeKey = [this] { cancelTextEntry(); };
    editor.onFocusLost = [this] { cancelTextEntry(); };

    addAndMakeVisible (editor);
    // Focus is grabbed after the editor is added and visible, because a component off screen
    // cannot take it.
    editor.grabKeyboardFocus();
    repaint();
}

bool Knob::commitTypedValue (const juce::String& text)
{
    const auto trimmed = text.trim();
    // Empty text and a disabled knob are rejected.
    if (trimmed.isEmpty() || ! isEnabled())
        return false;

    // A word is a value only where the parameter writes that value so ("auto" for Auto): any
    // other text without a number would read as 0.
    if (dynamic_cast<juce::AudioParameterFloat*> (&parameter) != nullptr && ! containsDigit (trimmed)
        && ! trimmed.containsIgnoreCase ("inf") && ! trimmed.contains (juce::CharPointer_UTF8 ("\xe2\x88\x9e"))
        && ! parameter.getText (parameter.getValueForText (trimmed), 32).startsWithIgnoreCase (trimmed))
        return false;

    // For a choice, none means no choice was named; any other parameter returns its own reading.
    // Only float parameters pass the digit-free word check above.
    const auto normalised = valueForText (trimmed);
    if (! normalised.has_value())
        return false;
    setNormalisedValue (*normalised, false);
    return true;
}

std::optional<float> Knob::valueForText (const juce::String& text) const
{
    // Returns the named index normalised: index 2 of five choices gives 0.5.
    if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
    {
        const auto index = findChoice (*choice, text);
        return index.has_value() ? std::optional<float> (choice->convertTo0to1 ((float) *index)) : std::nullopt;
    }
    return parameter.getValueForText (text);
}

void Knob::hideTextEntry()
{
    // The watcher is detached even when no entry is open.
    clickWatcher.detach();
    if (textEntry == nullptr)
        return;
    textEntry.reset();
    // The knob gives up focus along with the editor, so paint's focus ring goes away.
    giveAwayKeyboardFocus();
    repaint();
}

void Knob::postHideTextEntry()
{
    // The hide is deferred because this runs from the TextEditor's own callbacks, and resetting it
    // there would destroy it mid-call. The identity check stops a queued hide for an older entry
    // from closing a newer one.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<Knob> (this),
                                      editor = juce::Component::SafePointer<juce::TextEditor> (textEntry.get())] {
        if (safe != nullptr && editor != nullptr && safe->textEntry.get() == editor.getComponent())
            safe->hideTextEntry();
    });
}

void Knob::commitTextEntry()
{
    // The entry closes whether or not the text held a value; rejected text is dropped.
    if (textEntry != nullptr)
        commitTypedValue (textEntry->getText());
    postHideTextEntry();
}

void Knob::cancelTextEntry()
{
    postHideTextEntry();
}

void Knob::handleClickOutsideTextEntry (const juce::MouseEvent& event, juce::Component::SafePointer<juce::TextEditor> editor)
{
    if (editor == nullptr || textEntry.get() != editor.getComponent())
        return;
    // Clicks on the editor or inside it keep it open.
    if (event.eventComponent == editor.getComponent() || editor->isParentOf (event.eventComponent))
        return;
    postHideTextEntry();
}

void Knob::setWheelFunction (wheel::Rule rule)
{
    wheelFunction = std::move (rule);
}

//==============================================================================
void Knob::syncKnobFromParameter (float newValue)
{
    value = parameter.convertTo0to1 (newValue);
    valueAnimation.target = value;
    // While dragging, the face jumps straight to the value, so it follows the pointer without
    // easing lag.
    if (dragging)
        valueAnimation.current = value;
    repaint();
}

void Knob::animateKnob (double nowSeconds)
{
    const auto dt = frameClock.advance (nowSeconds);
    const auto valueMoved = smoothTowards (valueAnimation, dt);
    const auto hoverMoved = smoothTowards (hoverAnimation, dt);
    if (valueMoved || hoverMoved)
        repaint();
}

juce::Point<float> Knob::getCursorHomePosition() const
{
    return localPointToGlobal (knobArea.getCentre());
}

//==============================================================================
void Knob::mouseEnter (const juce::MouseEvent&)
{
    // Hover is raised only on an enabled knob, but always lowered.
    if (isEnabled())
        hoverAnimation.target = 1.0f;
}

void Knob::mouseExit (const juce::MouseEvent&)
{
    hoverAnimation.target = 0.0f;
}

void Knob::mouseDown (const juce::MouseEvent& event)
{
    dragArmed = false;
    if (! isEnabled())
        return;

    // Right-click opens the menu and Ctrl- or Alt-click resets. Only a single click arms a drag,
    // so the second press of a double-click leaves mouseDoubleClick to open the entry.
    if (event.mods.isRightButtonDown())
        showMenu();
    else if (event.mods.isCtrlDown() || event.mods.isAltDown())
        resetToDefault();
    else
        dragArmed = event.getNumberOfClicks() == 1;
}

void Knob::mouseDrag (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    const auto offset = event.getOffsetFromDragStart();
    if (! dragging)
    {
        // For example, an offset of (2, 2) is 2.83 px, below the threshold, so no drag starts.
        if (! dragArmed || offset.getDistanceFromOrigin() < dragThresholdPixels)
            return;
        dragging = true;
        // The threshold offset is subtracted later, so the value does not jump by the first 3 px.
        dragStartOffset = offset;
        dragStartValue = value;
        dragFine = event.mods.isShiftDown();
        attachment.beginGesture();
        // The pointer can keep moving past the screen edges for the rest of the drag.
        event.source.enableUnboundedMouseMovement (true, false);
    }

    const auto movement = offset - dragStartOffset;
    const auto fine = event.mods.isShiftDown();
    // A movement of (40, -100) gives (10 + 100) / 220 = 0.5, or 0.05 with Shift held.
    const auto delta = ((float) movement.x * dragHorizontalWeight - (float) movement.y) / dragPixelsForFullRange
                       * (fine ? fineDragFactor : 1.0f);
    // When Shift toggles mid-drag, the anchor is moved so dragStartValue + delta equals the
    // current value: at value 0.6 with a fine delta of 0.05, the anchor becomes 0.55.
    if (fine != dragFine)
    {
        dragFine = fine;
        dragStartValue = value - delta;
    }
    setNormalisedValue (dragStartValue + delta, true);
}

void Knob::mouseUp (const juce::MouseEvent& event)
{
    dragArmed = false;
    if (! dragging)
        return;
    dragging = false;
    attachment.endGesture();
    // After the drag, the cursor is put back on the face's centre.
    event.source.enableUnboundedMouseMovement (false);
    // Without a display there is no pointer to move.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (getCursorHomePosition());
}

void Knob::mouseDoubleClick (const juce::MouseEvent& event)
{
    // Modified double-clicks open nothing; Ctrl and Alt already reset in mouseDown.
    if (isEnabled() && ! event.mods.isRightButtonDown() && ! event.mods.isAltDown() && ! event.mods.isCtrlDown())
        showTextEntry();
}

void Knob::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& details)
{
    if (! isEnabled())
    {
        // A disabled knob passes the wheel on to the base class instead of handling it.
        juce::Component::mouseWheelMove (event, details);
        return;
    }

    // Horizontal movement is used only when there is no vertical movement.
    auto d = details.deltaY != 0.0f ? details.deltaY : details.deltaX;
    if (details.isReversed)
        d = -d;
    if (d == 0.0f)
        return;

    // A change of direction throws away the leftover fraction of a notch.
    if (wheelRemainder * d < 0.0f)
        wheelRemainder = 0.0f;
    // Off Linux, three trackpad deltas of 0.1 give 0.43, 0.85 and then 1.28 notches; only the
    // third steps once, keeping a remainder of 0.28.
    const auto notches = d / wheelNotchDelta() + wheelRemainder;
    const auto n = (int) notches;
    wheelRemainder = notches - (float) n;
    if (n == 0)
        return;

    const auto target = wheelTarget (n, event.mods.isShiftDown());
    // An unchanged target writes nothing, so no empty gesture or onChange occurs.
    if (target != value)
        setNormalisedValue (target, false);
}

float Knob::wheelTarget (int notchCount, bool fine) const
{
    const auto direction = notchCount > 0 ? 1 : -1;
    const auto& range = parameter.getNormalisableRange();
    auto v = value;
    for (int notch = 0; notch < std::abs (notchCount); ++notch)
    {
        // Each notch calls the rule on real values until the normalised value moves by at least
        // 1e-6, the rule stops moving, or 64 calls have been made. Without a rule, each notch
        // steps by wheelStep: 0.04, or 0.005 with Shift.
        auto candidate = v;
        if (wheelFunction)
        {
            auto real = parameter.convertFrom0to1 (v);
            for (int call = 0; call < maxRuleCallsPerNotch; ++call)
            {
                // The rule's result is clamped into the parameter's range.
                const auto next = juce::jlimit (range.start, range.end, wheelFunction (real, direction, fine));
                // A rule stuck at a range end leaves this notch's candidate at v.
                if (next == real)
                    break;
                candidate = parameter.convertTo0to1 (next);
                real = next;
                if (std::abs (candidate - v) >= 1.0e-6f)
                    break;
            }
        }
        else
        {
            candidate = v + (float) direction * wheelStep * (fine ? fineWheelFactor : 1.0f);
        }
        v = juce::jlimit (0.0f, 1.0f, candidate);
    }
    return v;
}

void Knob::endDrag()
{
    dragging = false;
    attachment.endGesture();
    // There is no event here, so the main mouse source gets its bounds back.
    juce::Desktop::getInstance().getMainMouseSource().enableUnboundedMouseMovement (false);
}

//==============================================================================
void Knob::enablementChanged()
{
    // Disabling drops the armed press, ends any drag, lowers hover and closes the text entry.
    if (! isEnabled())
    {
        dragArmed = false;
        if (dragging)
            endDrag();
        hoverAnimation.target = 0.0f;
        hideTextEntry();
    }
    repaint();
}

void Knob::visibilityChanged()
{
    if (isVisible())
        return;
    dragArmed = false;
    if (dragging)
        endDrag();
}

bool Knob::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;
    // While isPointerHeld is true, keys are swallowed and do nothing.
    if (isPointerHeld())
        return true;

    const auto code = key.getKeyCode();
    if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey)
    {
        resetToDefault();
        return true;
    }
    if (code == juce::KeyPress::returnKey)
    {
        showTextEntry();
        return true;
    }

    // Up adds 0.02, or 0.005 with Shift; targets beyond 0..1 are clamped by setNormalisedValue.
    const auto step = key.getModifiers().isShiftDown() ? fineKeyStep : keyStep;
    float target = 0.0f;
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        target = value + step;
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        target = value - step;
    else if (code == juce::KeyPress::pageUpKey)
        target = value + pageStep;
    else if (code == juce::KeyPress::pageDownKey)
        target = value - pageStep;
    else if (code == juce::KeyPress::homeKey)
        target = 0.0f;
    else if (code == juce::KeyPress::endKey)
        target = 1.0f;
    else
        return false;

    setNormalisedValue (target, false);
    return true;
}

//==============================================================================
void Knob::resized()
{
    // For 80 × 100: caption 16, value row 19 at y 81, value screen 58 wide at x 11, face row 61
    // tall, square 61, centre (40, 46.5).
    const auto w = getWidth();
    const auto h = getHeight();

    const auto captionHeight = juce::jmin (h, 16);
    captionArea = { 0, 0, w, captionHeight };
    const auto rest = h - captionHeight;

    const auto valueRowHeight = juce::jmin (rest, 19);
    const auto valueRowY = h - valueRowHeight;
    const auto valueWidth = juce::jmin (w - 4, 58);
    valueArea = { (w - valueWidth) / 2, valueRowY + (valueRowHeight - 19) / 2, valueWidth, 19 };

    const auto faceRowHeight = juce::jmax (0, rest - valueRowHeight - 4);
    const auto side = (float) juce::jmin (faceRowHeight, w, 64);
    knobArea = juce::Rectangle<float> (side, side)
                   .withCentre ({ (float) w / 2.0f, (float) captionHeight + (float) faceRowHeight / 2.0f });
}

void Knob::paint (juce::Graphics& g)
{
    const auto enabled = isEnabled();
    // The layer dims only the face and focus ring; the caption and value screen dim through their
    // own alpha.
    if (! enabled)
        g.beginTransparencyLayer (0.4f);

    const juce::Point<float> centre (knobArea.getCentreX(), knobArea.getCentreY() - 1.0f);
    const auto radius = knobArea.getWidth() / 2.0f / faceRadiusDivisor;
    vesk::drawProductKnob (g, centre, radius, valueAnimation.current, true, hoverAnimation.current);

    if (hasKeyboardFocus (false))
    {
        // The focus ring sits 3.5 px outside the face.
        const auto diameter = 2.0f * radius + 7.0f;
        g.setColour (pearlInk.withAlpha (0.7f));
        g.drawEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre), 1.2f);
    }

    if (! enabled)
        g.endTransparencyLayer();

    vesk::drawCaption (g, label, (float) captionArea.getCentreX(), (float) captionArea.getBottom() - 4.0f, 11.5f,
                       enabled ? 0.92f : 0.5f, (float) getWidth() - 10.0f);
    vesk::drawGlassScreen (g, valueArea.toFloat(), vesk::Finish::Black);

    // While typing, the value screen stays empty under the editor.
    if (textEntry != nullptr)
        return;

    const auto text = valueText().trim();
    auto number = text;
    juce::String unit;
    // "-6.0 dB" splits into "-6.0" and the unit "dB"; in "1 : 4" the last word holds a digit, so
    // the text stays whole.
    const auto lastSpace = text.lastIndexOfChar (' ');
    if (lastSpace >= 1 && ! containsDigit (text.substring (lastSpace + 1)))
    {
        number = text.substring (0, lastSpace);
        unit = text.substring (lastSpace + 1);
    }
    vesk::drawScreenValue (g, valueArea.toFloat(), number, 13.0f, unit, enabled ? 1.0f : 0.5f,
                           juce::Justification::centred, pearlWhite);
}

std::unique_ptr<juce::AccessibilityHandler> Knob::createAccessibilityHandler()
{
    // Screen readers get a slider with the value interface, and their show-menu action opens the
    // same context menu.
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::slider,
        juce::AccessibilityActions().addAction (juce::AccessibilityActionType::showMenu, [this] { showMenu(); }),
        juce::AccessibilityHandler::Interfaces { std::make_unique<ValueInterface> (*this) });
}
}

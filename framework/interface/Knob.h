#pragma once

#include "framework/interface/Animation.h"
#include "framework/interface/WheelRules.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace kalvo
{
/** The rotary control for one automatable parameter: caption, knob face and value screen, changed by drag,
    wheel, keys, typed text, context menu and screen readers, each edit one undo step. */
class Knob : public juce::Component
{
public:
    /** The two looks a knob is built with; the product face draws both alike. */
    enum class Style
    {
        plain = 0,
        prominent = 1
    };

    /** A desktop-wide mouse listener that reports every mouse-down while a text entry is open. */
    class OutsideClickWatcher : public juce::MouseListener
    {
    public:
        ~OutsideClickWatcher() override;
        /** Starts listening on the desktop (once). */
        void attach();
        /** Stops listening on the desktop when listening. */
        void detach();
        /** True while listening on the desktop. */
        bool isAttached() const noexcept { return attached; }
        /** Calls the callback. */
        void mouseDown (const juce::MouseEvent& event) override;

        /** Called with every mouse-down anywhere in the application. */
        std::function<void (const juce::MouseEvent&)> callback;

    private:
        bool attached = false;
    };

    /** Binds the knob to parameter; undoManager records its gestures (may be null). */
    Knob (juce::RangedAudioParameter& parameter, juce::UndoManager* undoManager, const juce::String& label, Style style);
    ~Knob() override;

    /** The single path of every user change: clamps, snaps and sets the value, inside the open drag gesture
        or as one gesture of its own. */
    void setNormalisedValue (float normalised, bool partOfGesture);
    /** Sets the default (defaultValueProvider's, else the parameter's) as one gesture. */
    void resetToDefault();
    /** The value screen's text: valueTextProvider's when non-empty, else the parameter's. */
    juce::String valueText() const;
    /** Opens the context menu. */
    void showMenu();
    /** The context menu's items (reset, enter value, copy, paste). */
    juce::PopupMenu buildMenu();
    /** Runs the context menu's item with the given id. */
    void performMenuItem (int itemId);
    /** Opens the text entry over the value screen when enabled and not already open. */
    void showTextEntry();
    /** Parses typed or pasted text and sets it; false when the text holds no value (for a choice: names none). */
    bool commitTypedValue (const juce::String& text);
    /** Closes the text entry at once. */
    void hideTextEntry();
    /** Replaces the wheel rule; an empty one makes the wheel step by wheelStep. */
    void setWheelFunction (wheel::Rule rule);

    /** The open text entry, or null. */
    juce::TextEditor* getTextEntry() const noexcept { return textEntry.get(); }
    /** The parameter's normalised value as last reported. */
    float getValue() const noexcept { return value; }
    /** The value the face currently draws (eased towards the value). */
    float getDrawnValue() const noexcept { return valueAnimation.current; }
    /** The hover amount the face currently draws. */
    float getHoverAmount() const noexcept { return hoverAnimation.current; }
    /** True while a drag gesture is open. */
    bool isDragging() const noexcept { return dragging; }
    /** The style the knob was built with. */
    Style getStyle() const noexcept { return style; }
    /** Square of the face, caption row and value screen, in local coordinates. */
    juce::Rectangle<float> getKnobArea() const noexcept { return knobArea; }
    juce::Rectangle<int> getCaptionArea() const noexcept { return captionArea; }
    juce::Rectangle<int> getValueArea() const noexcept { return valueArea; }
    /** Where the cursor is put back after a drag: the face's centre on the screen. */
    juce::Point<float> getCursorHomePosition() const;
    /** One wheel notch of a standard mouse as JUCE reports it on this platform. */
    static float wheelNotchDelta() noexcept;
    /** True when text is valid UTF-8 and, trimmed, is short and holds a digit: what "Paste value" accepts. */
    static bool looksLikeNumber (const juce::String& text);
    /** Advances the drawn value and hover by one frame at nowSeconds; repaints when either moved. */
    void animateKnob (double nowSeconds);

    /** juce::Component. */
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void enablementChanged() override;
    /** A knob hidden in mid-drag (a plate that closes under it) ends the drag: it must write nothing unseen. */
    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    /** A slider handler with the value interface and the show-menu action. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    /** Called after every value the knob itself sets, also when it did not change. */
    std::function<void()> onChange;
    /** Optional: maps a proposed normalised value (and the current one) to the value to set. */
    std::function<float (float proposed, float current)> snapFunction;
    /** Optional: a non-empty result replaces the parameter's text on the value screen and for screen readers. */
    std::function<juce::String()> valueTextProvider;
    /** Optional: the real (not normalised) value a reset goes to. */
    std::function<float()> defaultValueProvider;
    /** Normalised step per wheel notch when wheelFunction is empty. */
    float wheelStep = 0.04f;
    /** The wheel rule on real values; wheel::defaultFor the parameter at construction. */
    wheel::Rule wheelFunction;

private:
    class ValueInterface;

    /** The normalised value a text names: for a choice the choice it names, or none; else the parameter's reading. */
    std::optional<float> valueForText (const juce::String& text) const;
    void syncKnobFromParameter (float newValue);
    void postHideTextEntry();
    void commitTextEntry();
    void cancelTextEntry();
    void handleClickOutsideTextEntry (const juce::MouseEvent& event, juce::Component::SafePointer<juce::TextEditor> editor);
    float wheelTarget (int notchCount, bool fine) const;
    /** Closes the open drag gesture and gives the mouse back its bounds. */
    void endDrag();

    juce::RangedAudioParameter& parameter;
    juce::ParameterAttachment attachment;
    juce::String label;
    Style style;
    float value = 0.0f;
    Animation valueAnimation { 0.0f, 0.0f, 45.0f };
    Animation hoverAnimation { 0.0f, 0.0f, 80.0f };
    FrameClock frameClock;
    juce::VBlankAttachment vblank;
    bool dragArmed = false;
    bool dragging = false;
    juce::Point<int> dragStartOffset;
    bool dragFine = false;
    float dragStartValue = 0.0f;
    juce::Rectangle<float> knobArea;
    juce::Rectangle<int> captionArea;
    juce::Rectangle<int> valueArea;
    std::unique_ptr<juce::TextEditor> textEntry;
    OutsideClickWatcher clickWatcher;
    float wheelRemainder = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
}

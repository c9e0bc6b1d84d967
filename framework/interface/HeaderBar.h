#pragma once

#include "framework/interface/IconButton.h"
#include "framework/interface/PresetBrowser.h"
#include "framework/interface/ToggleChip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace kalvo
{
class KalvoProcessor;

/** The editor's top strip: the brand block, the preset group (previous, name, next, save), undo and redo,
    the A/B chips, copy and settings. It follows the preset manager, the undo history and the A/B compare. */
class HeaderBar : public juce::Component, public juce::ChangeListener, public juce::Timer
{
public:
    class PresetField;

    /** The header of processor's editor; productName is the product's short name. */
    HeaderBar (KalvoProcessor& processor, const juce::String& productName);
    ~HeaderBar() override;

    /** Called with the scale of a chosen "Interface size" item. */
    std::function<void (float)> onScaleChosen;
    /** Lets the product add its items to the settings menu. */
    std::function<void (juce::PopupMenu&)> onSettingsMenu;

    /** Opens the preset browser under the preset field with a search text, or closes it when it is open. */
    void showPresetBrowser (const juce::String& initialSearchText);
    /** Re-reads the preset name, the edited mark, undo and redo availability and the active A/B slot. */
    void refresh();
    /** The settings menu: the version header, "Interface size", the product's items, "Load Default preset". */
    juce::PopupMenu createSettingsMenu();

    /** The open preset browser, null while closed. */
    PresetBrowser* getPresetBrowser() const noexcept { return presetBrowser.get(); }
    /** The open naming prompt, null while closed. */
    juce::AlertWindow* getTextPrompt() const noexcept { return textPrompt.get(); }
    /** The open notice of a save or rename that failed, null while closed. */
    juce::AlertWindow* getNotice() const noexcept { return notice.get(); }

    /** juce::ChangeListener: the preset manager, undo history or A/B compare changed. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    /** juce::Timer, 4 Hz: follows the edited state of the loaded preset. */
    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    using TextResult = std::function<void (const juce::String&)>;

    void showSaveDialog();
    void promptRenamePreset (int index);
    void showSettingsMenu();
    void showTextPrompt (const juce::String& title, const juce::String& initialText, const juce::String& okText,
                         TextResult onResult);
    void handleTextPromptResult (int result, juce::Component* prompt, const TextResult& onResult);
    void showNotice (const juce::String& title, const juce::String& message);
    juce::Component* alertParent();
    void showAlert (juce::Component& parent, std::unique_ptr<juce::AlertWindow> HeaderBar::*slot,
                    std::unique_ptr<juce::AlertWindow> alert, std::function<void (int)> onResult);
    void closeAlertLater (std::unique_ptr<juce::AlertWindow> HeaderBar::*slot, juce::Component* alert);
    void paintBrand (juce::Graphics& g);

    KalvoProcessor& processor;
    juce::String productName;
    std::unique_ptr<PresetField> presetField;
    IconButton previousButton, nextButton, saveButton, undoButton, redoButton;
    ToggleChip slotAChip, slotBChip;
    IconButton copyButton, settingsButton;
    std::unique_ptr<PresetBrowser> presetBrowser;
    std::unique_ptr<juce::AlertWindow> textPrompt;
    std::unique_ptr<juce::AlertWindow> notice;
    juce::Rectangle<int> brandArea;
    juce::Image logo;
    bool logoLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderBar)
};

/** The clickable name of the loaded preset, with "*" while it is edited. */
class HeaderBar::PresetField : public juce::Component
{
public:
    /** An empty field with its help text. */
    PresetField();

    /** Called by a press on the field. */
    std::function<void()> onClick;
    /** The preset name to show. */
    juce::String text;
    /** The setting differs from the loaded preset. */
    bool edited = false;
    /** The mouse is over the field. */
    bool hovered = false;

    /** The name as drawn: cut with "..." to the room the field's width leaves (less the mark's room while edited). */
    juce::String getShownText() const;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    /** A button whose value is the preset name. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    juce::Rectangle<int> nameArea() const;
    int markRoom() const;
};
}

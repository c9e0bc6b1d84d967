#pragma once

#include "framework/presets/PresetRow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace kalvo
{
class KalvoProcessor;

/** The panel that lists, filters, loads and manages the presets under the header's preset field.
    It exists only while open and asks its owner to close it on an outside click, Escape or Return. */
class PresetBrowser : public juce::Component, public juce::ChangeListener, public juce::ListBoxModel, private juce::Timer
{
public:
    class SearchBox;
    class Key;

    /** Rescans the presets folder and selects the current preset; anchor is the component that opened it. */
    PresetBrowser (KalvoProcessor& processor, juce::Component& anchor);
    ~PresetBrowser() override;

    /** Asks the owner to close the browser. */
    std::function<void()> onClose;
    /** The "Save..." key's request, made after onClose. */
    std::function<void()> onSave;
    /** The actions menu's rename request for an entry index, made after onClose. */
    std::function<void (int)> onRename;
    /** Called with a title and a message when an action could not write its file. */
    std::function<void (const juce::String&, const juce::String&)> onFailure;

    /** Rebuilds the rows for the search text, keeping the selection where it is still listed. */
    void refresh();
    /** The filter field, for an initial search text and keyboard focus. */
    SearchBox& getSearchBox() noexcept { return *searchBox; }
    /** The rows for the current search text. */
    const std::vector<PresetRow>& getRows() const noexcept { return rows; }
    /** Entry index of the selected preset, -1 for none. */
    int getSelectedEntry() const noexcept { return selectedEntry; }
    /** Entry index of the preset row under the mouse, -1 for none. */
    int getHoveredEntry() const noexcept { return hoveredEntry; }

    /** The "More..." menu for the current preset: favourite (1), rename (2) and delete (3) for user presets,
        use as Default (4), reset Default (5) while one exists, show the presets folder (6). */
    juce::PopupMenu createActionsMenu();
    /** Carries out an actions-menu result on the entry the menu was built for; 0 only closes the menu. */
    void handlePresetAction (int result, int index);

    /** juce::ChangeListener: the preset manager changed. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** juce::ListBoxModel. */
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;
    juce::MouseCursor getMouseCursorForRow (int row) override;

    /** juce::Component; the browser listens to the list's mouse events and, for outside clicks, the desktop's. */
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    /** juce::Timer, 4 Hz: an edit that sends no change message (a wheel, automation) makes the
        setting edited too, and the Revert key must follow it. */
    void timerCallback() override;

    int rowOfEntry (int entry) const;
    int rowOfSelection() const;
    bool isListed (int entry) const { return rowOfEntry (entry) >= 0; }
    void stepSelection (int step);
    void scrollSelectionIntoView();
    void acceptSelection();
    void showActionsMenu();
    void revealPresetsFolder();
    void updateRevertKey();
    void paintHeaderRow (juce::Graphics& g, const PresetRow& row, int width, int height);
    void paintPresetRow (juce::Graphics& g, const PresetRow& row, int width, int height);

    KalvoProcessor& processor;
    juce::Component& anchor;
    std::vector<PresetRow> rows;
    int selectedEntry = -1;
    int selectedRow = -1; // where the selection was last shown: a favourite is listed twice
    int hoveredEntry = -1;
    bool menuOpen = false;
    std::unique_ptr<SearchBox> searchBox;
    juce::ListBox listBox;
    std::unique_ptr<Key> defaultKey, initKey, revertKey, saveKey, moreKey;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetBrowser)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};

/** The browser's filter field: Return accepts, Escape cancels, the arrows and page keys step the selection. */
class PresetBrowser::SearchBox : public juce::TextEditor
{
public:
    /** A single-line field with the hint "Search presets...". */
    SearchBox();

    /** Called with -1 or +1 for the arrows, -8 or +8 for the page keys. */
    std::function<void (int)> onStep;
    /** Called by Return. */
    std::function<void()> onAccept;
    /** Called by Escape. */
    std::function<void()> onCancel;

    /** Consumes Return, Escape, the arrows and the page keys even without a callback. */
    bool keyPressed (const juce::KeyPress& key) override;
};

/** A small labelled key under the browser's list; a key that is not available is drawn faint and ignores clicks. */
class PresetBrowser::Key : public juce::Component
{
public:
    /** A key with its label and help text. */
    Key (const juce::String& label, const juce::String& help);

    /** Called by a release inside the key while it is available. */
    std::function<void()> onClick;
    /** The shown text. */
    juce::String label;
    /** The mouse is over the key. */
    bool hovered = false;
    /** Clicks act; the owner repaints after changing it. */
    bool available = true;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    /** A button whose press clicks while available. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void clickWhenAvailable();
};
}

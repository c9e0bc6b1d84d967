/*
 * Lists, filters, loads and manages presets in a panel whose rows come from the preset manager's
 * buildRows for the search text. The selection is kept as an entry index plus the row where it was
 * last shown, since a favourite can be listed twice. The search box drives filtering, stepping and
 * accepting. Row clicks load a preset or toggle its favourite, and the keys call the preset
 * manager directly. The "More..." key opens an asynchronous menu whose result comes back to
 * handlePresetAction. Change messages and a 4 Hz timer keep the rows and the Revert key current,
 * and a desktop-wide mouse listener asks the owner to close the panel on outside clicks.
 */
#include "framework/interface/PresetBrowser.h"

#include "framework/interface/CrispText.h"
#include "framework/interface/Fonts.h"
#include "framework/interface/HelpText.h"
#include "framework/interface/LabelCase.h"
#include "framework/interface/Theme.h"
#include "framework/processor/KalvoProcessor.h"

#include <algorithm>

namespace kalvo
{
namespace
{
// Layout sizes in pixels: the outer margin, the search field, the gap under it, the key row, the
// space between keys and the number of keys.
constexpr int margin = 10;
constexpr int searchHeight = 32;
constexpr int searchGap = 8;
constexpr int keyHeight = 28;
constexpr int keyGap = 6;
constexpr int keyCount = 5;
constexpr int rowHeight = 28;
// A click within this many pixels of a preset row's right edge toggles its favourite instead of
// loading it, which covers the star drawn there.
constexpr int starZoneWidth = 30;

const juce::String quote ("\"");

// Wraps a preset name in double quotes for the actions menu labels.
juce::String quoted (const juce::String& name)
{
    return quote + name + quote;
}

// A five-pointed star centred on the origin with radii 3.4 and 7.2; paintPresetRow scales it and
// moves it into each row.
juce::Path makeStar()
{
    juce::Path star;
    star.addStar ({}, 5, 3.4f, 7.2f, 0.0f);
    return star;
}
}

PresetBrowser::PresetBrowser (KalvoProcessor& processorToUse, juce::Component& anchorComponent)
    : processor (processorToUse),
      anchor (anchorComponent),
      searchBox (std::make_unique<SearchBox>()),
      defaultKey (std::make_unique<Key> ("Default", "Default: your starting point (Init until you set one)")),
      initKey (std::make_unique<Key> ("Init", "Init: every parameter at its factory value")),
      revertKey (std::make_unique<Key> ("Revert", "Revert: discard edits and reload the loaded preset")),
      saveKey (std::make_unique<Key> ("Save...", "Save: store the current settings as a user preset")),
      moreKey (std::make_unique<Key> ("More...", "More: favourite, rename, delete, default, presets folder"))
{
    auto& presets = processor.presetManager;

    // Each text change rebuilds the rows, the arrows and page keys step the selection, Return
    // loads and closes, and Escape only asks to close.
    searchBox->onTextChange = [this] { refresh(); };
    searchBox->onStep = [this] (int step) { stepSelection (step); };
    searchBox->onAccept = [this] { acceptSelection(); };
    searchBox->onCancel = [this] { if (onClose) onClose(); };

    // Neither the panel nor its list takes keyboard focus, so a click in the list leaves typing in
    // the search field.
    setOpaque (false);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setTitle ("Preset browser");
    setHelp (*this, "Presets: type to filter, Up/Down + Enter, click loads, star = favourite");
    addAndMakeVisible (*searchBox);

    listBox.setModel (this);
    listBox.setRowHeight (rowHeight);
    listBox.setOutlineThickness (0);
    listBox.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    listBox.setWantsKeyboardFocus (false);
    listBox.setMouseClickGrabsKeyboardFocus (false);
    listBox.getViewport()->setScrollBarThickness (8);
    addAndMakeVisible (listBox);
    // Listening to the list and its row children gives mouseMove and mouseExit the events for the
    // hover highlight.
    listBox.addMouseListener (this, true);

    // These keys act at once and leave the browser open.
    defaultKey->onClick = [&presets] { presets.loadDefaultPreset(); };
    initKey->onClick = [&presets] { presets.loadInitPreset(); };
    revertKey->onClick = [&presets] { presets.revertPreset(); };
    saveKey->onClick = [this]
    {
        // onSave is copied first because onClose may destroy the browser and this member with it;
        // the local copy can still be called afterwards.
        const auto save = onSave;
        if (onClose)
            onClose();
        if (save)
            save();
    };
    moreKey->onClick = [this] { showActionsMenu(); };
    for (auto* key : { defaultKey.get(), initKey.get(), revertKey.get(), saveKey.get(), moreKey.get() })
        addAndMakeVisible (*key);

    // The folder is rescanned before the listeners are added. The global mouse listener lets
    // mouseDown see clicks anywhere, so it can close the browser on an outside click.
    presets.refreshPresets();
    presets.addChangeListener (this);
    juce::Desktop::getInstance().addGlobalMouseListener (this);

    // Starts on the current preset; refresh falls back to another row when that preset is not
    // listed.
    selectedEntry = presets.getCurrentIndex();
    refresh();
    startTimerHz (4);
}

// Undoes each registration from the constructor and clears the list's model, so no callback
// reaches this object during destruction.
PresetBrowser::~PresetBrowser()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    processor.presetManager.removeChangeListener (this);
    listBox.removeMouseListener (this);
    listBox.setModel (nullptr);
}

// The first non-header row that lists the entry, or -1 for a negative or unlisted entry; isListed
// is built on it.
int PresetBrowser::rowOfEntry (int entry) const
{
    if (entry < 0)
        return -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (! rows[i].isHeader && rows[i].index == entry)
            return static_cast<int> (i);
    return -1;
}

// A tie keeps the earlier row because the comparison is strict. For example, with selectedRow 7
// and the entry on rows 2 and 9, row 9 wins (distance 2 against 5). With selectedRow -1, the first
// match wins.
int PresetBrowser::rowOfSelection() const
{
    // Of the rows that list the selected preset, the one nearest to where it was shown.
    int nearest = -1;
    for (int i = 0; i < static_cast<int> (rows.size()); ++i)
    {
        const auto& row = rows[static_cast<size_t> (i)];
        const bool closer = nearest < 0 || std::abs (i - selectedRow) < std::abs (nearest - selectedRow);
        if (selectedEntry >= 0 && ! row.isHeader && row.index == selectedEntry && closer)
            nearest = i;
    }
    return nearest;
}

// A selection that is still listed is kept. Otherwise the current preset is chosen if it is
// listed, then the first preset row, and -1 when nothing is listed. Hover is cleared because the
// rows under the mouse have changed.
void PresetBrowser::refresh()
{
    auto& presets = processor.presetManager;
    rows = presets.buildRows (searchBox->getText());

    if (! isListed (selectedEntry))
    {
        selectedEntry = -1;
        if (isListed (presets.getCurrentIndex()))
            selectedEntry = presets.getCurrentIndex();
        else
            for (const auto& row : rows)
                if (! row.isHeader)
                {
                    selectedEntry = row.index;
                    break;
                }
    }

    selectedRow = rowOfSelection();
    hoveredEntry = -1;
    listBox.updateContent();
    listBox.repaint();
    scrollSelectionIntoView();
    updateRevertKey();
}

void PresetBrowser::scrollSelectionIntoView()
{
    // Before the list has its size any row counts as off screen: scrolling then would hide the rows above.
    if (selectedRow >= 0 && listBox.getHeight() > 0)
        listBox.scrollToEnsureRowIsOnscreen (selectedRow);
}

void PresetBrowser::timerCallback()
{
    updateRevertKey();
}

// Changes the key only when availability flips, so the 4 Hz timer does not repaint it on every
// tick.
void PresetBrowser::updateRevertKey()
{
    const bool edited = processor.presetManager.isPresetEdited();
    if (edited == revertKey->available)
        return;
    revertKey->available = edited;
    revertKey->setMouseCursor (edited ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    revertKey->repaint();
}

void PresetBrowser::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refresh();
}

// With no selection, Return only closes.
void PresetBrowser::acceptSelection()
{
    if (selectedEntry >= 0)
        processor.presetManager.loadPreset (selectedEntry);
    if (onClose)
        onClose();
}

// Steps through preset rows only, skipping headers, and clamps at both ends without wrapping. When
// the selection is not listed, a positive step starts before the first row and any other step
// starts after the last. For example, +1 gives the first row and -1 the last. From position 1 of
// 5, a step of -8 clamps to position 0.
void PresetBrowser::stepSelection (int step)
{
    std::vector<int> presetRows;
    for (size_t i = 0; i < rows.size(); ++i)
        if (! rows[i].isHeader)
            presetRows.push_back (static_cast<int> (i));
    if (presetRows.empty())
        return;

    const auto count = static_cast<int> (presetRows.size());
    const auto found = std::find (presetRows.begin(), presetRows.end(), rowOfSelection());
    const auto position = found != presetRows.end() ? static_cast<int> (found - presetRows.begin())
                                                    : (step <= 0 ? count : -1);

    selectedRow = presetRows[static_cast<size_t> (juce::jlimit (0, count - 1, position + step))];
    selectedEntry = rows[static_cast<size_t> (selectedRow)].index;
    hoveredEntry = -1;
    scrollSelectionIntoView();
    listBox.repaint();
}

// Stacks the search field, the list and the key row inside the margin. Each height is capped by
// what remains, so a short panel gives the lower parts zero rather than negative sizes. For
// example, a height of 300 gives an inner 280: search 32, gap 8, rest 240, keys 28, and a list of
// 240 - 28 - 8 = 204.
void PresetBrowser::resized()
{
    const auto bounds = getLocalBounds();
    const auto innerWidth = juce::jmax (0, bounds.getWidth() - 2 * margin);
    const auto innerHeight = juce::jmax (0, bounds.getHeight() - 2 * margin);
    const auto left = bounds.getX() + margin;
    const auto top = bounds.getY() + margin;

    const auto search = juce::jmin (innerHeight, searchHeight);
    searchBox->setBounds (left, top, innerWidth, search);

    const auto gap = juce::jmin (innerHeight - search, searchGap);
    const auto rest = innerHeight - search - gap;
    const auto keys = juce::jmin (rest, keyHeight);
    listBox.setBounds (left, top + search + gap, innerWidth, rest - keys - juce::jmin (rest - keys, searchGap));
    // Resizing can move the selected row out of view.
    scrollSelectionIntoView();

    auto x = left;
    auto room = innerWidth;
    // The 24 subtracted is the four 6-pixel gaps between five keys. An inner width of 400 gives
    // keys 75 wide (5 × 75 + 24 = 399), and running out of room narrows the last keys to zero.
    const auto nominal = (innerWidth - 24) / keyCount;
    for (auto* key : { defaultKey.get(), initKey.get(), revertKey.get(), saveKey.get(), moreKey.get() })
    {
        const auto width = juce::jmax (0, juce::jmin (room, nominal));
        key->setBounds (x, top + innerHeight - keys, width, keys);
        x += width;
        room -= width;
        const auto spacing = juce::jmin (room, keyGap);
        x += spacing;
        room -= spacing;
    }
}

void PresetBrowser::paint (juce::Graphics& g)
{
    const auto& palette = theme();
    const auto bounds = getLocalBounds();
    // The panel is inset 2 pixels so its drop shadow has room inside the component.
    const juce::Rectangle<int> panel (bounds.getX() + 2, bounds.getY() + 2, juce::jmax (0, bounds.getWidth() - 4),
                                      juce::jmax (0, bounds.getHeight() - 4));
    juce::DropShadow (juce::Colours::black.withAlpha (0.35f), 10, { 0, 3 }).drawForRectangle (g, panel);

    g.setColour (palette.panelFill);
    g.fillRoundedRectangle (panel.toFloat(), 12.0f);

    // The outline sits on half-pixel edges so its 1-pixel stroke covers whole pixels.
    const juce::Rectangle<float> edge ((float) bounds.getX() + 2.5f, (float) bounds.getY() + 2.5f,
                                       (float) juce::jmax (0, bounds.getWidth() - 5),
                                       (float) juce::jmax (0, bounds.getHeight() - 5));
    g.setColour (palette.outline);
    g.drawRoundedRectangle (edge, 12.0f, 1.0f);
}

int PresetBrowser::getNumRows()
{
    return static_cast<int> (rows.size());
}

// The pointing hand appears only over preset rows, not headers.
juce::MouseCursor PresetBrowser::getMouseCursorForRow (int row)
{
    const bool presetRow = row >= 0 && row < getNumRows() && ! rows[static_cast<size_t> (row)].isHeader;
    return presetRow ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
}

// Rows outside the current row count draw nothing.
void PresetBrowser::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    if (row < 0 || row >= getNumRows())
        return;
    const auto& item = rows[static_cast<size_t> (row)];
    if (item.isHeader)
        paintHeaderRow (g, item, width, height);
    else
        paintPresetRow (g, item, width, height);
}

// The label-cased title sits at the bottom left. A 1-pixel rule runs from 20 pixels past the text
// to 12 pixels from the right edge, raised 0.4 of the font's ascent above the text's bottom.
void PresetBrowser::paintHeaderRow (juce::Graphics& g, const PresetRow& row, int width, int height)
{
    const auto& palette = theme();
    const auto font = interFont (11.5f, 2);
    const auto text = toLabelCase (row.text);
    g.setFont (font);
    g.setColour (palette.textSecondary);
    drawTextSqueezed (g, text, juce::Rectangle<int> (12, 0, width - 24, height - 5).toFloat(),
                      juce::Justification::bottomLeft, false);

    const auto ruleStart = (float) (wholeTextWidth (font, text) + 20);
    const auto ruleY = (float) height - 5.0f - 0.4f * font.getAscent();
    g.setColour (palette.textFaint.withAlpha (0.6f));
    g.fillRect (juce::Rectangle<float> (ruleStart, ruleY, (float) width - 12.0f - ruleStart, 1.0f));
}

// A selected row gets an accent fill and a 3-pixel accent bar on its left; a hovered row gets a
// lighter fill. The star on the right is filled for a favourite and outlined otherwise. The
// current preset's name is bolder and drawn in the accent colour.
void PresetBrowser::paintPresetRow (juce::Graphics& g, const PresetRow& row, int width, int height)
{
    const auto& palette = theme();
    const auto& presets = processor.presetManager;
    const auto entry = row.index;
    const auto rowArea = (float) juce::jmax (0, height - 2);
    const auto innerWidth = juce::jmax (0, width - 8);
    const juce::Rectangle<float> plate (4.0f, 1.0f, (float) innerWidth, rowArea);
    const bool selected = entry == selectedEntry;
    const bool hovered = entry == hoveredEntry;

    if (selected || hovered)
    {
        g.setColour (selected ? palette.accentTextColour().withAlpha (0.22f) : palette.controlHover);
        g.fillRoundedRectangle (plate, 5.0f);
    }
    if (selected)
    {
        g.setColour (palette.accentTextColour());
        g.fillRoundedRectangle ({ 4.0f, 5.0f, 3.0f, juce::jmax (0.0f, rowArea - 8.0f) }, 1.5f);
    }

    // The star is centred in a slot of up to 20 pixels at the right. For example, a row width of
    // 300 gives innerWidth 292, room 272, starSlot 20 and a star centre x of 272 + 14 - 20 + 3 + 7
    // = 276. A row height of 28 gives rowArea 26 and a centre y of 14.
    const auto room = juce::jmax (0, innerWidth - 20);
    const auto starSlot = juce::jmin (room, 20);
    const auto starX = (float) (room + 14 - starSlot) + (float) (starSlot - 14) / 2.0f + 7.0f;
    const auto starY = (rowArea - 14.0f) / 2.0f + 1.0f + 7.0f;
    auto star = makeStar();
    star.applyTransform (juce::AffineTransform::scale (0.97222227f).translated (starX, starY));
    if (presets.isFavourite (entry))
    {
        g.setColour (palette.accentTextColour());
        g.fillPath (star);
    }
    else
    {
        g.setColour (hovered ? palette.textSecondary : palette.textFaint);
        g.strokePath (star, juce::PathStrokeType (1.2f));
    }

    auto nameWidth = room - starSlot;
    // Only while searching, the preset's category is drawn right-aligned at the end of the name's
    // space, and the name loses that width. This lets matches from different categories be told
    // apart.
    if (searchBox->getText().trim().isNotEmpty())
    {
        const auto& entries = presets.getEntries();
        if (entry >= 0 && entry < static_cast<int> (entries.size()))
        {
            const auto category = PresetManager::categoryOf (entries[static_cast<size_t> (entry)]);
            const auto font = interFont (11.5f, 0);
            const auto categoryWidth = juce::jmin (nameWidth, wholeTextWidth (font, category) + 6);
            g.setFont (font);
            g.setColour (palette.textDim);
            drawTextSqueezed (g, category,
                              juce::Rectangle<int> (nameWidth + 14 - categoryWidth, 1, categoryWidth, (int) rowArea)
                                  .toFloat(),
                              juce::Justification::centredRight, false);
            nameWidth -= categoryWidth;
        }
    }

    const bool current = entry == presets.getCurrentIndex();
    g.setFont (interFont (13.5f, current ? 2 : 0));
    g.setColour (current ? palette.accentTextColour() : palette.textPrimary);
    drawFittedTextCrisp (g, row.text, { 14, 1, nameWidth, (int) rowArea }, juce::Justification::centredLeft, 1, 0.0f);
}

// Header rows ignore clicks. The selection moves to the clicked row before acting, so the row
// highlights. A click left of the star zone loads the preset and a click in the zone toggles its
// favourite; either way the browser stays open.
void PresetBrowser::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    if (row < 0 || row >= getNumRows() || rows[static_cast<size_t> (row)].isHeader)
        return;
    auto& presets = processor.presetManager;
    selectedEntry = rows[static_cast<size_t> (row)].index;
    selectedRow = row;
    if (event.x < listBox.getRowPosition (row, true).getWidth() - starZoneWidth)
        presets.loadPreset (selectedEntry);
    else
        presets.setFavourite (selectedEntry, ! presets.isFavourite (selectedEntry));
    listBox.repaint();
}

// Events come from the list and its rows and also from the whole desktop, so the position is taken
// relative to the list and anything outside it is ignored. The list repaints only when the hovered
// entry changes.
void PresetBrowser::mouseMove (const juce::MouseEvent& event)
{
    const auto position = event.getEventRelativeTo (&listBox).getPosition();
    if (! listBox.getLocalBounds().contains (position))
        return;
    const auto row = listBox.getRowContainingPosition (position.x, position.y);
    const bool presetRow = row >= 0 && row < getNumRows() && ! rows[static_cast<size_t> (row)].isHeader;
    const auto entry = presetRow ? rows[static_cast<size_t> (row)].index : -1;
    if (entry != hoveredEntry)
    {
        hoveredEntry = entry;
        listBox.repaint();
    }
}

// Only an exit from the list or one of its rows clears hover; exits seen through the global
// listener from other components do not.
void PresetBrowser::mouseExit (const juce::MouseEvent& event)
{
    const auto* source = event.eventComponent;
    const bool fromList = source == &listBox || listBox.isParentOf (source);
    if (fromList && hoveredEntry >= 0)
    {
        hoveredEntry = -1;
        listBox.repaint();
    }
}

// Clicks are ignored while the actions menu is open, and also on the browser itself or on its
// anchor, which handles its own clicks. Only a click elsewhere in the same top-level window asks
// to close; clicks in other windows do not.
void PresetBrowser::mouseDown (const juce::MouseEvent& event)
{
    if (menuOpen)
        return;
    auto* source = event.eventComponent;
    if (source == nullptr || source == this || isParentOf (source) || source == &anchor || anchor.isParentOf (source))
        return;
    if (source->getTopLevelComponent() == getTopLevelComponent() && onClose)
        onClose();
}

// The item IDs match the cases in handlePresetAction. With no current preset (-1), only the
// Default and folder items remain, and factory presets offer no rename or delete.
juce::PopupMenu PresetBrowser::createActionsMenu()
{
    auto& presets = processor.presetManager;
    const auto index = presets.getCurrentIndex();
    const auto name = quoted (presets.getCurrentPresetName());

    juce::PopupMenu menu;
    if (index >= 0)
    {
        menu.addItem (1, presets.isFavourite (index) ? "Remove " + name + " from favourites"
                                                     : "Add " + name + " to favourites");
        if (! presets.getEntries()[static_cast<size_t> (index)].isFactory)
        {
            menu.addItem (2, "Rename " + name + "...");
            menu.addItem (3, "Delete " + name + " (to Recycle Bin)");
        }
    }
    menu.addSeparator();
    menu.addItem (4, "Use current settings as Default");
    if (presets.hasDefault())
        menu.addItem (5, "Reset Default to Init");
    menu.addItem (6, "Show presets folder");
    return menu;
}

void PresetBrowser::showActionsMenu()
{
    // The entry is fixed when the menu opens, so the action applies to that preset even if the
    // current one changes meanwhile. The weak reference drops the result if the browser is gone by
    // then.
    const auto index = processor.presetManager.getCurrentIndex();
    auto menu = createActionsMenu();
    menuOpen = true;
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (moreKey.get()),
                        [browser = juce::WeakReference<PresetBrowser> (this), index] (int result)
                        {
                            if (browser != nullptr)
                                browser->handlePresetAction (result, index);
                        });
}

// Clearing menuOpen first lets outside clicks close the browser again. A result of 0, a dismissed
// menu, only does that.
void PresetBrowser::handlePresetAction (int result, int index)
{
    auto& presets = processor.presetManager;
    menuOpen = false;
    switch (result)
    {
        case 1:
            presets.setFavourite (index, ! presets.isFavourite (index));
            break;
        case 2:
        {
            // Copied before onClose for the same reason as onSave: closing may destroy the
            // browser.
            const auto rename = onRename;
            if (onClose)
                onClose();
            if (rename)
                rename (index);
            break;
        }
        case 3:
            presets.deleteUserPreset (index);
            break;
        case 4:
            // Loading a default that could not be written would replace the setting with Init.
            if (presets.saveAsDefault())
                presets.loadDefaultPreset();
            else if (onFailure)
                onFailure ("Default preset", "The current settings could not be saved as the Default.");
            break;
        case 5:
            presets.clearDefault();
            break;
        case 6:
            revealPresetsFolder();
            break;
        default:
            break;
    }
}

// Creates the folder if it is missing and opens it only when it exists or was created.
void PresetBrowser::revealPresetsFolder()
{
    const auto folder = processor.presetManager.getPresetsFolder();
    if (folder.isDirectory() || folder.createDirectory().wasOk())
        folder.startAsProcess();
}
}

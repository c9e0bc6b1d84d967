/*
 * Builds the editor's top strip: the brand on the left, preset navigation in a centred group, and
 * undo, A/B and settings controls packed from the right. Buttons call into the processor's preset
 * manager, undo manager and A/B comparison; the bar listens to all three and re-reads their state
 * in refresh, while a timer polls only the preset's edited flag. It owns the preset browser it
 * opens in its parent, and the alert windows for notices and text prompts, each held in a member
 * slot and destroyed asynchronously after its callback has returned.
 */
#include "framework/interface/HeaderBar.h"

#include "framework/interface/CrispText.h"
#include "framework/interface/Drawing.h"
#include "framework/interface/Fonts.h"
#include "framework/interface/HeaderIcons.h"
#include "framework/interface/HelpText.h"
#include "framework/interface/MakerLogo.h"
#include "framework/interface/Palette.h"
#include "framework/interface/ProductKind.h"
#include "framework/interface/PromptAnswer.h"
#include "framework/interface/Theme.h"
#include "framework/presets/PresetName.h"
#include "framework/processor/KalvoProcessor.h"
#include "framework/processor/StateIdentifiers.h"

#include <cmath>
#include <initializer_list>

namespace kalvo
{
namespace
{
constexpr int rowTop = 8;
constexpr int sideInset = 12;
constexpr int brandWidth = 300;
constexpr int groupWidth = 330;
constexpr int buttonWidth = 28;
constexpr int chipWidth = 30;
constexpr int chipHeight = 28;
constexpr int settingsWidth = 30;
constexpr int logoSlotWidth = 46;
constexpr int browserWidth = 400;
constexpr int browserHeight = 430;
constexpr int browserMinimumHeight = 220;
constexpr int browserOverlap = 4;
constexpr int hostInset = 8;
constexpr float wordmarkTilt = -0.05235988f;
constexpr double scaleTolerance = 0.02;
constexpr float interfaceScales[] { 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f };

const juce::String abHelp ("A/B: switch between two settings to compare them");
const juce::String familyName ("Corvel");
const juce::String makerName ("Tovaran");
}

HeaderBar::HeaderBar (KalvoProcessor& processorToUse, const juce::String& productNameToUse)
    : processor (processorToUse),
      productName (productNameToUse),
      presetField (std::make_unique<PresetField>()),
      previousButton (makeChevronLeftIcon(), "Previous preset"),
      nextButton (makeChevronRightIcon(), "Next preset"),
      saveButton (makeSaveIcon(), "Save: store the current settings as a user preset"),
      undoButton (makeUndoIcon(), "Undo"),
      redoButton (makeRedoIcon(), "Redo"),
      slotAChip ("A", nullptr, nullptr),
      slotBChip ("B", nullptr, nullptr),
      copyButton (makeArrowRightIcon(), "Copy A to B (or B to A)"),
      settingsButton (makeSettingsIcon(), "Settings: interface size, skin and default preset")
{
    setHelp (slotAChip, abHelp);
    setHelp (slotBChip, abHelp);

    // Every child is added here once; where each goes is decided in resized.
    for (auto* child : std::initializer_list<juce::Component*> { presetField.get(), &previousButton, &nextButton,
                                                                 &saveButton, &undoButton, &redoButton, &slotAChip,
                                                                 &slotBChip, &copyButton, &settingsButton })
        addAndMakeVisible (child);

    auto& presets = processor.presetManager;
    // An empty search text opens the browser with its search box left as it is.
    presetField->onClick = [this] { showPresetBrowser ({}); };
    previousButton.onClick = [&presets] { presets.stepPreset (-1); };
    nextButton.onClick = [&presets] { presets.stepPreset (1); };
    saveButton.onClick = [this] { showSaveDialog(); };
    undoButton.onClick = [this] { processor.undo(); };
    redoButton.onClick = [this] { processor.redo(); };
    // The chip's bool is ignored: pressing a chip always selects its slot, and refresh then sets
    // both chips from the slot the processor reports.
    slotAChip.onToggle = [this] (bool) { processor.abCompare.select (0); refresh(); };
    slotBChip.onToggle = [this] (bool) { processor.abCompare.select (1); refresh(); };
    copyButton.onClick = [this] { processor.abCompare.copyToOther(); };
    settingsButton.onClick = [this] { showSettingsMenu(); };

    presets.addChangeListener (this);
    // Four times a second the timer polls only the preset's edited flag, apart from the change
    // messages.
    startTimerHz (4);
    processor.undoManager.addChangeListener (this);
    processor.abCompare.addChangeListener (this);
    // One refresh here, so the first paint already shows the processor's current state.
    refresh();
}

HeaderBar::~HeaderBar()
{
    // The browser is destroyed first, ahead of the listener removals and the other members.
    presetBrowser.reset();
    processor.presetManager.removeChangeListener (this);
    processor.undoManager.removeChangeListener (this);
    processor.abCompare.removeChangeListener (this);
}

void HeaderBar::refresh()
{
    auto& presets = processor.presetManager;
    // Everything is re-read from the processor on each call, so it does not matter which
    // broadcaster fired.
    presetField->text = presets.getCurrentPresetName();
    presetField->edited = presets.isPresetEdited();
    presetField->repaint();

    undoButton.available = processor.undoManager.canUndo();
    redoButton.available = processor.undoManager.canRedo();
    undoButton.repaint();
    redoButton.repaint();

    const auto slot = processor.abCompare.getActiveSlot();
    slotAChip.setOn (slot == 0);
    slotBChip.setOn (slot == 1);
}

void HeaderBar::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refresh();
}

void HeaderBar::timerCallback()
{
    const bool edited = processor.presetManager.isPresetEdited();
    // Repaints only when the flag flips, so the timer does no drawing while the edited state
    // holds.
    if (edited == presetField->edited)
        return;
    presetField->edited = edited;
    presetField->repaint();
}

void HeaderBar::resized()
{
    const auto width = getWidth();
    auto rowHeight = juce::jmax (0, getHeight() - 2 * rowTop);
    // The row leaves 8 px above and below and then 2 more; e.g. a 48 px bar gives 48 - 16 = 32,
    // then 30.
    rowHeight -= juce::jmin (rowHeight, 2);
    const auto innerWidth = juce::jmax (0, width - 2 * sideInset);

    brandArea = { sideInset, rowTop, juce::jmin (innerWidth, brandWidth), rowHeight };

    auto right = sideInset + innerWidth;
    auto room = innerWidth;
    // takeGap and place both spend room, the width left between the inset and the last placed
    // control, walking leftwards; a control gets at most room, so on a narrow bar the leftmost
    // ones shrink to zero width rather than crossing the inset.
    const auto takeGap = [&] (int gap)
    {
        const auto taken = juce::jmin (room, gap);
        right -= taken;
        room -= taken;
    };
    const auto place = [&] (juce::Component& component, int nominal, int height)
    {
        const auto taken = juce::jmin (room, nominal);
        right -= taken;
        room -= taken;
        component.setBounds (right, rowTop + (rowHeight - height) / 2, taken, height);
    };
    // Chips are at most 28 px high and are centred in the row by place.
    const auto chip = juce::jmin (rowHeight, chipHeight);
    place (settingsButton, settingsWidth, rowHeight);
    takeGap (12);
    place (copyButton, buttonWidth, rowHeight);
    takeGap (4);
    place (slotBChip, chipWidth, chip);
    takeGap (4);
    place (slotAChip, chipWidth, chip);
    takeGap (16);
    place (redoButton, buttonWidth, rowHeight);
    takeGap (2);
    place (undoButton, buttonWidth, rowHeight);

    // The preset group is centred on the bar's full width, laid out as previous, field, next and
    // save. E.g. on a 900 px bar groupLeft is 285: previous 285..313, field 317..555, next
    // 559..587, save 587..615.
    const auto groupLeft = (width - groupWidth) / 2;
    previousButton.setBounds (groupLeft, rowTop, buttonWidth, rowHeight);
    presetField->setBounds (groupLeft + 32, rowTop, 238, rowHeight);
    nextButton.setBounds (groupLeft + 274, rowTop, buttonWidth, rowHeight);
    saveButton.setBounds (groupLeft + 302, rowTop, buttonWidth, rowHeight);
}

void HeaderBar::paint (juce::Graphics& g)
{
    paintBrand (g);
}

void HeaderBar::paintBrand (juce::Graphics& g)
{
    const auto& palette = theme();
    g.fillAll (surfaceBlack);
    g.setColour (palette.outlineSoft);
    g.fillRect (0, getHeight() - 1, getWidth(), 1);

    const auto area = brandArea.toFloat();
    const auto middleY = area.getCentreY();
    auto room = area.getWidth();
    auto x = area.getX();
    const auto take = [&] (float nominal)
    {
        const auto taken = juce::jmin (room, nominal);
        x += taken;
        room -= taken;
        return taken;
    };

    // The logo is loaded on the first paint only and kept even if the image came back invalid, so
    // a failed load is not repeated on every paint.
    if (! logoLoaded)
    {
        logo = loadMakerLogo();
        logoLoaded = true;
    }
    const auto slotLeft = x;
    // take advances x and shrinks room, capping each piece at what is left, so on a narrow brand
    // area later pieces get zero width.
    const auto slot = take ((float) logoSlotWidth);
    if (logo.isValid())
    {
        // The logo is at most 42 px high and 8 px less than the area, and its width keeps the
        // image's aspect ratio; e.g. a 100x50 image in a 30 px area draws 22 high and 44 wide,
        // centred in its 46 px slot.
        const auto logoHeight = juce::jmin (42.0f, area.getHeight() - 8.0f);
        const auto logoWidth = (float) logo.getWidth() * logoHeight / (float) logo.getHeight();
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.setOpacity (1.0f);
        g.drawImage (logo, { slotLeft + slot / 2.0f - logoWidth / 2.0f, middleY - logoHeight / 2.0f, logoWidth, logoHeight },
                     juce::RectanglePlacement::stretchToFit);
    }

    take (8.0f);
    const auto wordmarkFont = handwritingFont (31.0f, true);
    const auto wordmarkLeft = x;
    const auto wordmarkSlot = take (wordmarkFont.getStringWidthFloat (familyName) + 8.0f);
    juce::GlyphArrangement glyphs;
    // The baseline sits 0.36 of the ascent below the area's middle.
    glyphs.addLineOfText (wordmarkFont, familyName, wordmarkLeft, middleY + 0.36f * wordmarkFont.getAscent());
    juce::Path wordmark;
    glyphs.createPath (wordmark);
    // The outline is rotated by wordmarkTilt about the centre of its own slot, so the tilt turns
    // it in place.
    wordmark.applyTransform (juce::AffineTransform::rotation (wordmarkTilt, wordmarkLeft + wordmarkSlot / 2.0f, middleY));
    // The gradient spans the rotated outline's bounds, so it covers the whole tilted wordmark.
    g.setGradientFill (makeSilverGradient (wordmark.getBounds(), 1.0f));
    g.fillPath (wordmark);

    take (10.0f);
    // The upper 52% of the area holds the product kind, bottom-aligned; the maker name sits
    // top-aligned in the rest.
    const auto kindHeight = juce::jmax (0.0f, 0.52f * area.getHeight());
    g.setColour (palette.textPrimary);
    g.setFont (interFont (14.0f, 3));
    drawTextSqueezed (g, productKindFor (productName), { x, area.getY(), room, kindHeight },
                      juce::Justification::bottomLeft, false);
    g.setColour (palette.textDim);
    g.setFont (interFont (11.0f, 2));
    drawTextSqueezed (g, makerName, { x, area.getY() + kindHeight, room, area.getHeight() - kindHeight },
                      juce::Justification::topLeft, false);

    // The group outline comes from the child bounds set in resized and is inset by half a pixel so
    // the 1 px line falls on whole pixels.
    const auto group = presetField->getBounds().getUnion (previousButton.getBounds()).getUnion (saveButton.getBounds()).toFloat();
    g.setColour (palette.outlineSoft);
    g.drawRoundedRectangle ({ group.getX() + 0.5f, group.getY() + 0.5f, juce::jmax (0.0f, group.getWidth() - 1.0f),
                              juce::jmax (0.0f, group.getHeight() - 1.0f) },
                            4.0f, 1.0f);
}

void HeaderBar::showPresetBrowser (const juce::String& initialSearchText)
{
    // A call while a browser is open closes it instead, so the preset field works as a toggle.
    if (presetBrowser != nullptr)
    {
        presetBrowser.reset();
        return;
    }
    // The browser goes into the parent so it can hang below the bar; without a parent nothing
    // opens.
    auto* host = getParentComponent();
    if (host == nullptr)
        return;

    presetBrowser = std::make_unique<PresetBrowser> (processor, *presetField);
    const juce::Component::SafePointer<HeaderBar> header (this);
    const juce::WeakReference<PresetBrowser> browser (presetBrowser.get());
    // onClose defers the reset, as the browser is still running the code that called it. The async
    // check compares the stored browser with the one that closed, so a browser opened since is not
    // destroyed by an older close.
    presetBrowser->onClose = [header, browser]
    {
        juce::MessageManager::callAsync ([header, browser]
                                         {
                                             if (header != nullptr && browser != nullptr
                                                 && header->presetBrowser.get() == browser.get())
                                                 header->presetBrowser.reset();
                                         });
    };
    presetBrowser->onSave = [header]
    {
        if (header != nullptr)
            header->showSaveDialog();
    };
    presetBrowser->onRename = [header] (int index)
    {
        if (header != nullptr)
            header->promptRenamePreset (index);
    };
    presetBrowser->onFailure = [header] (const juce::String& title, const juce::String& message)
    {
        if (header != nullptr)
            header->showNotice (title, message);
    };

    // Width is capped at 400 and at the parent's width less 8 px each side; height prefers 430,
    // shrinks to leave 48 px below, but never drops below 220. E.g. parent 900x600 and bar bottom
    // 60: width 400, top 56, height min(496, 430) = 430.
    const auto width = juce::jlimit (0, browserWidth, host->getWidth() - 2 * hostInset);
    const auto top = getBottom() - browserOverlap;
    const auto height = juce::jmax (browserMinimumHeight, juce::jmin (host->getHeight() - top - 48, browserHeight));
    const auto group = presetField->getBounds().getUnion (previousButton.getBounds()).getUnion (saveButton.getBounds());
    auto left = getX() + group.getX() + group.getWidth() / 2 - width / 2;
    // The browser is centred under the preset group and then held 8 px inside the parent's edges;
    // e.g. a group centre at 450 gives left 250, within 8..492.
    left = left < hostInset ? hostInset : juce::jmin (left, juce::jmax (hostInset, host->getWidth() - width - hostInset));

    host->addAndMakeVisible (*presetBrowser);
    // Brought to the front without taking focus; the search box takes it below.
    presetBrowser->toFront (false);
    presetBrowser->setBounds (left, top, width, height);
    if (initialSearchText.isNotEmpty())
        presetBrowser->getSearchBox().setText (initialSearchText, true);
    presetBrowser->getSearchBox().grabKeyboardFocus();
}

void HeaderBar::showSaveDialog()
{
    // The prompt proposes the current preset's name; handleTextPromptResult passes only non-empty
    // text, so an empty answer or a cancel never reaches the save.
    showTextPrompt ("Save preset", processor.presetManager.getCurrentPresetName(), "Save",
                    [this] (const juce::String& name)
                    {
                        // A write that failed must not pass for a saved preset.
                        if (! processor.presetManager.saveUserPreset (name, {}))
                            showNotice ("Save preset", "The preset could not be saved.");
                    });
}

void HeaderBar::promptRenamePreset (int index)
{
    showTextPrompt ("Rename preset", processor.presetManager.getCurrentPresetName(), "Rename",
                    [this, index] (const juce::String& name)
                    {
                        // Keeping the name is no rename, though the manager refuses it as taken.
                        const auto& entries = processor.presetManager.getEntries();
                        // A name equal to the entry's own, after makeLegalPresetName, counts as
                        // done; an index out of range never counts as kept and goes to
                        // renameUserPreset.
                        const bool kept = juce::isPositiveAndBelow (index, (int) entries.size())
                                          && entries[(size_t) index].name == makeLegalPresetName (name);
                        if (! kept && ! processor.presetManager.renameUserPreset (index, name))
                            showNotice ("Rename preset", "The preset could not be renamed.");
                    });
}

juce::Component* HeaderBar::alertParent()
{
    // Without a display JUCE cannot lay an alert window out: no alert then, as without a window.
    auto* top = getParentComponent() != nullptr ? getTopLevelComponent() : nullptr;
    if (top == nullptr || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return nullptr;
    return top;
}

// The caller has found the alertParent first: an alert window is only built with a display to lay it out on.
void HeaderBar::showAlert (juce::Component& parent, std::unique_ptr<juce::AlertWindow> HeaderBar::*slot,
                           std::unique_ptr<juce::AlertWindow> alert, std::function<void (int)> onResult)
{
    // The member pointer picks the slot, notice or textPrompt, that owns the window; a window
    // already in that slot is destroyed by this assignment.
    this->*slot = std::move (alert);
    auto& shown = *(this->*slot);
    parent.addAndMakeVisible (shown);
    shown.setCentrePosition (parent.getWidth() / 2, parent.getHeight() / 2);
    // The last argument false keeps JUCE from deleting the window when it is dismissed; the slot
    // remains its owner.
    shown.enterModalState (true, juce::ModalCallbackFunction::create (std::move (onResult)), false);
}

void HeaderBar::closeAlertLater (std::unique_ptr<juce::AlertWindow> HeaderBar::*slot, juce::Component* alert)
{
    // The alert is still inside its own callback: it goes once that has returned.
    const juce::Component::SafePointer<HeaderBar> header (this);
    const juce::Component::SafePointer<juce::Component> closing (alert);
    // The async reset runs only if the bar still exists and the slot still holds this same window,
    // so a newer alert put into the slot meanwhile is left alone.
    juce::MessageManager::callAsync ([header, closing, slot]
                                     {
                                         if (header != nullptr && closing != nullptr
                                             && (header.getComponent()->*slot).get() == closing.getComponent())
                                             (header.getComponent()->*slot).reset();
                                     });
}

void HeaderBar::showNotice (const juce::String& title, const juce::String& message)
{
    auto* parent = alertParent();
    if (parent == nullptr)
        return;
    // One OK button bound to both Return and Escape, so every way of closing gives the same
    // result.
    auto alert = std::make_unique<juce::AlertWindow> (title, message, juce::MessageBoxIconType::WarningIcon, nullptr);
    alert->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    const juce::Component::SafePointer<HeaderBar> header (this);
    const juce::Component::SafePointer<juce::Component> shown (alert.get());
    showAlert (*parent, &HeaderBar::notice, std::move (alert), [header, shown] (int)
               {
                   if (header != nullptr)
                       header->closeAlertLater (&HeaderBar::notice, shown.getComponent());
               });
}

void HeaderBar::showTextPrompt (const juce::String& title, const juce::String& initialText, const juce::String& okText,
                                TextResult onResult)
{
    auto* parent = alertParent();
    if (parent == nullptr)
        return;
    auto alert = std::make_unique<juce::AlertWindow> (title, juce::String(), juce::MessageBoxIconType::NoIcon, nullptr);
    alert->addTextEditor ("text", initialText, {}, false);
    // Return gives result 1 and Escape gives 0 through the Cancel button.
    alert->addButton (okText, 1, juce::KeyPress (juce::KeyPress::returnKey));
    alert->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    const juce::Component::SafePointer<HeaderBar> header (this);
    const juce::Component::SafePointer<juce::Component> prompt (alert.get());
    // The callback holds a safe pointer to this prompt, so handleTextPromptResult can tell whether
    // it is still the one in the slot.
    showAlert (*parent, &HeaderBar::textPrompt, std::move (alert), [header, prompt, result = std::move (onResult)] (int code)
               {
                   if (header != nullptr)
                       header->handleTextPromptResult (code, prompt.getComponent(), result);
               });

    if (auto* editor = textPrompt->getTextEditor ("text"))
    {
        // The proposed text is selected so typing replaces it.
        editor->selectAll();
        editor->grabKeyboardFocus();
    }
}

void HeaderBar::handleTextPromptResult (int result, juce::Component* prompt, const TextResult& onResult)
{
    // A result from a prompt that is gone or has been replaced in the slot is dropped.
    if (prompt == nullptr || prompt != textPrompt.get())
        return;

    const auto* editor = textPrompt->getTextEditor ("text");
    // The editor is read before the close is queued; the window lives on until the async reset
    // runs.
    const auto text = acceptedPromptText (result, editor != nullptr ? editor->getText() : juce::String());
    closeAlertLater (&HeaderBar::textPrompt, prompt);

    // An empty accepted text does not reach onResult.
    if (text.isNotEmpty() && onResult)
        onResult (text);
}

juce::PopupMenu HeaderBar::createSettingsMenu()
{
    const juce::Component::SafePointer<HeaderBar> header (this);
    juce::PopupMenu menu;
    menu.addSectionHeader (productKindFor (productName) + "  v" + ids::pluginVersion);

    juce::PopupMenu sizes;
    // The stored float read back to four decimals, so that a scale of 1.27 counts as 0.02 away from 1.25.
    const auto currentScale = std::round ((double) processor.getUiScale() * 10000.0) / 10000.0;
    // With the tolerance, a stored 1.26 ticks 125%, while 1.125 lies 0.125 from both 100% and 125%
    // and ticks neither.
    for (const auto scale : interfaceScales)
        sizes.addItem (juce::String (juce::roundToInt (scale * 100.0f)) + "%", true,
                       std::abs (currentScale - (double) scale) < scaleTolerance,
                       [header, scale]
                       {
                           // The item only reports the chosen scale through onScaleChosen; nothing
                           // happens when that callback is unset or the bar is gone.
                           if (header != nullptr && header->onScaleChosen)
                               header->onScaleChosen (scale);
                       });
    menu.addSubMenu ("Interface size", sizes);

    // The owner's items land between the size submenu and the Default preset item.
    if (onSettingsMenu)
        onSettingsMenu (menu);

    menu.addItem ("Load Default preset", [header]
                  {
                      if (header != nullptr)
                          header->processor.presetManager.loadDefaultPreset();
                  });
    return menu;
}

void HeaderBar::showSettingsMenu()
{
    // The menu opens asynchronously, which is why its items check the safe pointer: the bar may be
    // gone when one is chosen.
    createSettingsMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&settingsButton));
}
}

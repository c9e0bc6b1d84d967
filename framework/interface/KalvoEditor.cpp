/*
 * Hosts the product's editor. A content component at the base size holds the header, the footer
 * and the product's area, and a transform scales it into the window, whose fitting scale is stored
 * in the processor. Each resize can switch to the software renderer and restart a settle timer;
 * when no mouse button is down, the settle step corrects a wrong aspect or restores the renderer.
 * A second timer follows size changes of the host's parent, and a third refreshes the Match chip.
 * The constrainer, size limits and first size are set in finishSetup, not in the constructor.
 */
#include "framework/interface/KalvoEditor.h"

#include "framework/interface/GraphicsLibraryPin.h"
#include "framework/interface/HelpText.h"
#include "framework/interface/Icons.h"
#include "framework/interface/MatchLabel.h"
#include "framework/interface/Palette.h"
#include "framework/interface/RendererSwitch.h"
#include "framework/interface/SharedLookAndFeel.h"
#include "framework/interface/ShellGeometry.h"

namespace kalvo
{
namespace
{
constexpr int matchLabelRateHz = 4;
constexpr int resizeSettleMs = 180;
constexpr int hostSizeSettleMs = 250;
constexpr int hostSizeTolerance = 2;
constexpr int bypassChipWidth = 96;
constexpr int deltaChipWidth = 84;
constexpr int matchChipWidth = 104;

// Counts live editors across all instances, so the shared default look and feel is cleared only
// when the last editor closes.
int openEditorCount = 0;

/** Keeps JUCE's traversal but picks no control when the editor opens. */
class NoDefaultFocusTraverser final : public juce::KeyboardFocusTraverser
{
public:
    juce::Component* getDefaultComponent (juce::Component*) override { return nullptr; }
};

bool anyMouseButtonDown()
{
    return juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown();
}
}

void KalvoEditor::Content::paint (juce::Graphics& g)
{
    g.fillAll (surfaceBlack);
}

void KalvoEditor::Content::resized()
{
    if (onResized)
        onResized (getLocalBounds());
}

void KalvoEditor::Constrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                            const juce::Rectangle<int>& limits, bool isStretchingTop,
                                            bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    // keepAspect is true only while the resize corner is dragged, so user drags keep the fixed
    // ratio.
    if (keepAspect && keepAspect())
    {
        juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop,
                                                       isStretchingLeft, isStretchingBottom, isStretchingRight);
        return;
    }
    // A size the host imposes is taken with any aspect; the shell corrects it once the resize settles.
    const auto ratio = getFixedAspectRatio();
    // The ratio is cleared only for this call, and the stretch flags are passed as false, so the
    // size limits still apply while any aspect passes.
    setFixedAspectRatio (0.0);
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, false, false, false, false);
    setFixedAspectRatio (ratio);
}

KalvoEditor::KalvoEditor (KalvoProcessor& processorToEdit, const juce::String& productName, Accent accentToUse,
                          int baseWidthToUse, int baseHeightToUse)
    : juce::AudioProcessorEditor (processorToEdit),
      processor (processorToEdit),
      baseWidth (baseWidthToUse),
      baseHeight (baseHeightToUse),
      accent (accentToUse),
      lookAndFeel (sharedLookAndFeel()),
      header (processorToEdit, productName),
      footer (content),
      bypassChip ("Bypass", dynamic_cast<juce::RangedAudioParameter*> (processorToEdit.getBypassParameter()),
                  &processorToEdit.undoManager),
      deltaChip ("Delta", nullptr, nullptr),
      matchChip ("Match", nullptr, nullptr),
      matchLabelTimer ([this] { updateMatchLabel(); }),
      resizeSettleTimer ([this] { finishLiveResize(); }),
      hostSizeTimer ([this] { syncHostSize(); })
{
    content.setOpaque (true);
    pinGraphicsLibrariesOnce();

    // As a keyboard focus container, the editor keeps Tab traversal among its own controls.
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);

    applySkin (forcedSkin().value_or (productSkin), accent);
    updateLookAndFeelColours (*lookAndFeel);
    setLookAndFeel (lookAndFeel.get());
    // The look and feel is also made the process default, so components without their own look and
    // feel use it. openEditorCount decides when the destructor clears it.
    setDefaultLookAndFeel (lookAndFeel.get());
    ++openEditorCount;

    addAndMakeVisible (content);
    content.addAndMakeVisible (header);
    content.addAndMakeVisible (footer);

    bypassChip.setIcon (makePowerIcon());
    bypassChip.setAlertStyle (true);
    setHelp (bypassChip, "Bypass: effect off, no clicks. Alt-click = A/B at equal loudness (Match)");
    bypassChip.onAltClick = [this] { toggleMatchedBypass(); };
    footer.addItem (&bypassChip, bypassChipWidth);

    setHelp (deltaChip, "Delta: listen to what the effect adds or removes (wet minus dry)");
    deltaChip.setOn (processor.deltaEnabled.load());
    deltaChip.onToggle = [this] (bool on) { toggleDelta (on); };
    footer.addItem (&deltaChip, deltaChipWidth);

    setHelp (matchChip, "Match: level the effect to the input's loudness for a fair bypass A/B");
    matchChip.setOn (processor.matchEnabled.load());
    matchChip.onToggle = [this] (bool on) { toggleMatch (on); };
    footer.addItem (&matchChip, matchChipWidth);

    matchLabelTimer.startTimerHz (matchLabelRateHz);
    // A chosen scale only sets the window size; resized then applies the transform and stores the
    // scale.
    header.onScaleChosen = [this] (float scale) { setSizeForScale (scale); };
    content.onResized = [this] (juce::Rectangle<int> bounds) { layoutShell (bounds); };
}

KalvoEditor::~KalvoEditor()
{
    // The editor's look and feel is cleared before its members go away.
    setLookAndFeel (nullptr);
    if (--openEditorCount == 0)
        setDefaultLookAndFeel (nullptr);
}

int KalvoEditor::getOpenEditorCount() noexcept
{
    return openEditorCount;
}

void KalvoEditor::finishSetup()
{
    setOpaque (true);
    constrainer.setFixedAspectRatio ((double) baseWidth / (double) baseHeight);
    const auto smallest = scaledEditorSize (baseSize(), minimumUiScale);
    const auto largest = scaledEditorSize (baseSize(), maximumUiScale);
    constrainer.setSizeLimits (smallest.x, smallest.y, largest.x, largest.y);
    // The aspect is kept only while the mouse is down on the resize corner; sizes the host imposes
    // are handled in checkBounds.
    constrainer.keepAspect = [this] { return resizableCorner != nullptr && resizableCorner->isMouseButtonDown (false); };
    setConstrainer (&constrainer);
    setResizable (true, true);

    content.setSize (baseWidth, baseHeight);
    // The window starts at the stored scale, and its size becomes the first settled size that
    // later aspect corrections start from.
    setSizeForScale (processor.getUiScale());
    settledWidth = getWidth();
    settledHeight = getHeight();
}

void KalvoEditor::setSizeForScale (float scale)
{
    const auto size = scaledEditorSize (baseSize(), scale);
    setSize (size.x, size.y);
}

std::unique_ptr<juce::ComponentTraverser> KalvoEditor::createKeyboardFocusTraverser()
{
    return std::make_unique<NoDefaultFocusTraverser>();
}

void KalvoEditor::paint (juce::Graphics& g)
{
    g.fillAll (surfaceBlack);
}

void KalvoEditor::resized()
{
    const juce::Point<int> size { getWidth(), getHeight() };
    // An empty window has no scale: neither a transform nor a stored "uiScale" can come from it.
    if (size.x <= 0 || size.y <= 0)
        return;
    // The content never changes size. Only its transform follows the window, and the fitting scale
    // is saved to the processor.
    content.setTransform (contentTransform (size, baseSize()));
    processor.setUiScale (fittingScale (size, baseSize()));
    // Live resize handling runs only once resizeDisplayScale is positive.
    if (resizeDisplayScale > 0.0f)
        beginLiveResize();
}

void KalvoEditor::beginLiveResize()
{
    if (! liveResize)
    {
        liveResize = true;
        // A negative result leaves the stored previousRenderer unchanged.
        const auto previous = switchToSoftwareRenderer (getPeer());
        if (previous >= 0)
            previousRenderer = previous;
    }
    // Every resize restarts the timer, so settling runs 180 ms after the last resize.
    resizeSettleTimer.startTimer (resizeSettleMs);
}

void KalvoEditor::finishLiveResize()
{
    resizeSettleTimer.stopTimer();
    // While a mouse button is down, the drag may not be over, so the check is tried again after
    // another 180 ms.
    if (anyMouseButtonDown())
    {
        resizeSettleTimer.startTimer (resizeSettleMs);
        return;
    }

    // After an aspect correction, the window is made to fill its parent when their bounds differ.
    if (sizeCorrected)
    {
        sizeCorrected = false;
        if (auto* parent = getParentComponent(); parent != nullptr && parent->getLocalBounds() != getBounds())
            setBounds (parent->getLocalBounds());
    }

    const juce::Point<int> size { getWidth(), getHeight() };
    // The second test stops a loop. If the host keeps the window at the size that was just
    // corrected, it is not corrected again, and that size is settled.
    if (needsAspectCorrection (size, baseSize()) && size != juce::Point<int> (correctedFromWidth, correctedFromHeight))
    {
        correctedFromWidth = size.x;
        correctedFromHeight = size.y;
        sizeCorrected = true;
        // The scale comes from the current size and the last settled size. The new size runs
        // resized again, which can start another settle round.
        setSizeForScale (aspectCorrectedScale (size, { settledWidth, settledHeight }, baseSize()));
        return;
    }

    // Settling records the size, leaves live mode, restores the renderer that was saved when live
    // resizing began, and repaints the content.
    settledWidth = size.x;
    settledHeight = size.y;
    liveResize = false;
    restoreRenderer (getPeer(), previousRenderer);
    previousRenderer = -1;
    content.repaint();
}

void KalvoEditor::parentSizeChanged()
{
    // Each parent change restarts the 250 ms timer, so only the last change of a burst is handled.
    hostSizeTimer.startTimer (hostSizeSettleMs);
}

void KalvoEditor::syncHostSize()
{
    hostSizeTimer.stopTimer();
    auto* parent = getParentComponent();
    // Host sizes are ignored during a live resize, whose settle step handles the size.
    if (parent == nullptr || liveResize)
        return;
    const auto width = getWidth();
    const auto height = getHeight();
    // Differences of up to 2 pixels are ignored: a parent of 801 x 600 around an editor of 800 x
    // 600 needs nothing.
    if (std::abs (parent->getWidth() - width) <= hostSizeTolerance
        && std::abs (parent->getHeight() - height) <= hostSizeTolerance)
        return;
    // A host size already handled once is not handled again, so a host that keeps a different size
    // is asked only once.
    if (parent->getWidth() == lastHostWidth && parent->getHeight() == lastHostHeight)
        return;
    lastHostWidth = parent->getWidth();
    lastHostHeight = parent->getHeight();
    // A size that changes and comes back makes the host ask for the editor's size again.
    setSize (width, height + 1);
    setSize (width, height);
}

void KalvoEditor::layoutShell (juce::Rectangle<int> bounds)
{
    const auto areas = splitShellAreas (bounds);
    header.setBounds (areas.header);
    footer.setBounds (areas.footer);
    layoutContent (areas.product);
}

void KalvoEditor::updateMatchLabel()
{
    const auto matchOn = processor.matchEnabled.load();
    // setOn runs only when the flag changed, while the label is refreshed on every tick at 4 Hz to
    // follow the match gain.
    if (matchOn != matchChip.isOn())
        matchChip.setOn (matchOn);
    matchChip.setLabel (matchLabelText (matchOn, processor.getMatchGainDb()));
}

void KalvoEditor::toggleDelta (bool on)
{
    processor.deltaEnabled.store (on);
}

void KalvoEditor::toggleMatch (bool on)
{
    // Turning Match on or off by hand ends a matched bypass started by Alt-clicking Bypass.
    processor.matchedBypassActive = false;
    processor.matchEnabled.store (on);
    updateMatchLabel();
}

void KalvoEditor::toggleMatchedBypass()
{
    processor.toggleMatchedBypass();
    // The chip is refreshed at once instead of waiting for the next timer tick.
    updateMatchLabel();
}
}

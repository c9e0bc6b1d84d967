#pragma once

#include "framework/interface/FooterBar.h"
#include "framework/interface/HeaderBar.h"
#include "framework/interface/LookAndFeel.h"
#include "framework/interface/PanelCard.h"
#include "framework/interface/Theme.h"
#include "framework/interface/TimedCallback.h"
#include "framework/interface/ToggleChip.h"
#include "framework/processor/KalvoProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace kalvo
{
/** The framework's editor window, base of every product editor: the shared look-and-feel, a header on top,
    a footer with the Bypass, Delta and Match chips at the bottom and, between them, the product's area.
    Everything is laid out once at the base size and scaled uniformly to the window's size.
    A product constructs it, adds its components to content, implements layoutContent and calls
    finishSetup last. */
class KalvoEditor : public juce::AudioProcessorEditor, public vesk::LiveResizeState
{
public:
    /** The base-size component holding header, footer and the product's components; opaque. */
    class Content : public juce::Component
    {
    public:
        /** Called by resized with the content's local bounds. */
        std::function<void (juce::Rectangle<int>)> onResized;

        void paint (juce::Graphics& g) override;
        void resized() override;
    };

    /** The window's size limits and aspect ratio; the aspect holds only while keepAspect says so. */
    class Constrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        /** True while a resize must keep the aspect ratio (a drag of the editor's own corner). */
        std::function<bool()> keepAspect;

        void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                          const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                          bool isStretchingBottom, bool isStretchingRight) override;
    };

    /** The shell on processor for the product of short name productName, designed at baseWidth x baseHeight. */
    KalvoEditor (KalvoProcessor& processor, const juce::String& productName, Accent accent, int baseWidth,
                 int baseHeight);
    ~KalvoEditor() override;

    /** The number of shells alive in the process. */
    static int getOpenEditorCount() noexcept;

    /** Opening the editor focuses no control; Tab moves as usual. */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    /** Fills the editor; any band beside the scaled content shows this fill. */
    void paint (juce::Graphics& g) override;
    /** Scales the content to the new size, stores the scale and runs the live-resize state. */
    void resized() override;
    /** The host changed the window around the editor: syncs with it once it rests for 250 ms. */
    void parentSizeChanged() override;

    /** Places the product's components in area, in base coordinates between header and footer. */
    virtual void layoutContent (juce::Rectangle<int> area) = 0;

    /** vesk::LiveResizeState: the cached painters hold their scale while this is true. */
    bool isLiveResizing() const override { return liveResize; }
    float getResizeDisplayScale() const override { return resizeDisplayScale; }
    void setResizeDisplayScale (float scale) override { resizeDisplayScale = scale; }

protected:
    /** The product calls this last in its constructor: limits, aspect, layout and the stored size. */
    void finishSetup();

    /** The settle step 180 ms after the last live resize: one aspect correction, then the renderer back. */
    void finishLiveResize();
    /** Nudges the editor once per distinct parent size that differs from its own by more than 2 px. */
    void syncHostSize();
    /** Mirrors the processor's Match switch and gain in the Match chip. */
    void updateMatchLabel();

    /** The processor edited. */
    KalvoProcessor& processor;
    /** The design size at scale 1. */
    const int baseWidth;
    const int baseHeight;
    /** The accent in use (the skin's, whatever was passed). */
    Accent accent;
    /** The look-and-feel shared by all open editors; released last. */
    std::shared_ptr<LookAndFeel> lookAndFeel;
    /** The product adds its components here. */
    Content content;
    /** The product sets its onSettingsMenu. */
    HeaderBar header;
    FooterBar footer;
    Constrainer constrainer;
    ToggleChip bypassChip;
    ToggleChip deltaChip;
    ToggleChip matchChip;
    /** 4 Hz: updateMatchLabel. */
    TimedCallback matchLabelTimer;

private:
    void layoutShell (juce::Rectangle<int> bounds);
    void beginLiveResize();
    void toggleDelta (bool on);
    void toggleMatch (bool on);
    void toggleMatchedBypass();
    juce::Point<int> baseSize() const noexcept { return { baseWidth, baseHeight }; }
    void setSizeForScale (float scale);

    bool liveResize = false;
    float resizeDisplayScale = 0.0f;
    int settledWidth = 0;
    int settledHeight = 0;
    int correctedFromWidth = 0;
    int correctedFromHeight = 0;
    bool sizeCorrected = false;
    int previousRenderer = -1;

protected:
    /** One-shot 180 ms after each live resize: finishLiveResize. */
    TimedCallback resizeSettleTimer;
    /** One-shot 250 ms after a parent resize: syncHostSize. */
    TimedCallback hostSizeTimer;

private:
    int lastHostWidth = 0;
    int lastHostHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KalvoEditor)
};
}

#pragma once

#include "equalizer/engine/QuirnProcessor.h"
#include "framework/interface/SpectrumAnalyzer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace quirn
{
/** The interactive response display: every band's curve and the total curve over the spectrum analyzer, a
    numbered node per band, a label box with readouts and buttons for the band under the mouse, and the
    frequency and dB grid behind it all. Bands are added, dragged, retyped, bypassed, removed, heard alone,
    copied and pasted here. Message thread only; it follows the parameters by comparing a snapshot of them
    once per frame. */
class EqDisplay : public juce::Component
{
public:
    /** Emphasis of one band's curve and node, easing towards 1 while the band is hovered, dragged or labelled. */
    struct Highlight
    {
        float value = 0.0f;
        float target = 0.0f;
        float timeConstantMs = 70.0f;
    };

    /** A label box and its parts, in display coordinates. */
    struct LabelLayout
    {
        juce::Rectangle<float> box, text, bypassButton, listenButton, removeButton;
    };

    /** The display on the processor's bands, analyzer feeds and state. */
    explicit EqDisplay (QuirnProcessor& processor);
    /** Stops any band listening before it goes. */
    ~EqDisplay() override;

    /** Called with the newly selected band whenever the display changes the selection, -1 for none. */
    std::function<void (int)> onBandSelected;

    /** Centre of the band's node. */
    juce::Point<float> getNodePosition (int band) const;
    /** The node square and the band's label box, as the band panel keeps clear of them. */
    juce::Rectangle<float> getBandBounds (int band) const;
    /** The band's label box, moved above the covered areas when avoidCovered. */
    LabelLayout getLabelLayout (int band, bool avoidCovered) const;
    /** 1 bypass, 2 listen, 3 remove button of the shown label under point; 0 none. */
    int hitTestLabel (juce::Point<float> point) const;
    /** The label's readout line; widest asks for the longest form the box must hold. */
    juce::String getLabelText (int band, bool widest) const;
    /** The rectangles other editor components hide, in display coordinates; repaints leave them out. */
    void setCoveredAreas (const juce::RectangleList<int>& areas);
    /** Repaints the display except the covered rectangles. */
    void repaintUncovered();
    /** Selects a band (-1 none); reports a change through onBandSelected. */
    void selectBand (int band);
    /** The selected band, -1 for none. */
    int getSelectedBand() const noexcept { return selectedBand; }
    /** The band heard alone, -1 for none. */
    int getListenBand() const noexcept { return listenBand; }

    /** The dB range shown above and below 0 dB: 6, 12, 24 or 30. */
    float getDisplayRange() const noexcept { return displayRange; }
    /** The range badge in the plot's top-left corner. */
    juce::Rectangle<float> getRangeBadgeBounds() const;
    /** Whether point lies in the range badge (left and top edges inclusive). */
    bool hitTestRangeBadge (juce::Point<float> point) const;

    /** One frame at timestamp seconds: follows the parameters, animates, polls readouts and repaints. */
    void onVBlank (double timestamp);
    /** Per curve column, the band's live response in dB; empty while the band is off. */
    const std::vector<float>& getBandCurve (int band) const { return bandCurves[(size_t) band]; }
    /** Per curve column, the sum of the active bands' responses in dB; empty before the first frame. */
    const std::vector<float>& getTotalCurve() const noexcept { return totalCurve; }
    /** The key the background layer was last drawn under. */
    const juce::String& getGridCacheKey() const noexcept { return gridCacheKey; }

    /** The band's menu: type, slope, stereo, dynamics direction, copy and paste. */
    juce::PopupMenu createBandMenu (int band) const;
    /** Carries out a result of the band's menu; the band is read when it arrives. */
    void handleBandMenuAction (int band, int result);
    /** The display's own menu: paste and the note grid. */
    juce::PopupMenu createScreenMenu() const;
    /** Carries out a result of the display's menu. */
    void handleScreenMenuAction (int result);
    /** Adds the four range items, each setting its range while the display exists. */
    void addRangeItems (juce::PopupMenu& menu);
    /** The analyzer's settings menu, for the editor's settings. */
    juce::PopupMenu addAnalyzerMenuItems() const;
    /** Pastes band text into the first free band and selects it; false when nothing was pasted. */
    bool pasteBandText (const juce::String& text);

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    /** The background layer and the range badge. */
    void paint (juce::Graphics& g) override;
    /** The curve layer, the nodes and the label box. */
    void paintOverChildren (juce::Graphics& g) override;
    /** Ctrl+C copies the selected band, Ctrl+V pastes a copied one. */
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    /** The curve version after version: it wraps below 2^24, where the float of the curve cache's
        signature still tells every version from the one before (an open editor with a dynamic
        band reaches 2^24 rebuilds in a few days). */
    static constexpr int nextCurveVersion (int version) noexcept { return (version + 1) & 0xffffff; }

private:
    // The help text while nothing in particular is under the pointer.
    static constexpr const char* idleHelpText = "Double-click: new band. Drag a spectrum peak to EQ it. "
                                                "Right-click: paste, note grid. Spectrum: settings menu";

    // One band's settings as the display reads them.
    struct BandValues
    {
        bool on = false, bypassed = false;
        int type = 0, slope = 1, bellSlope = 0, stereo = 0;
        float frequency = 1000.0f, gain = 0.0f, q = 1.0f, dyn = 0.0f;

        /** Bell, shelf or tilt: the gain shapes the curve. */
        bool hasGain() const noexcept;
        /** A bell or shelf with a dynamic range, bypassed or not. */
        bool hasDynamicRange() const noexcept;
        /** A dynamic band whose dynamic gain is heard: not bypassed. */
        bool isDynamic() const noexcept;
    };

    struct PeakReadoutCopy
    {
        float frequency = 0.0f, levelDb = 0.0f, x = 0.0f, y = 0.0f;
        bool valid = false;
    };

    // Settings and mapping (EqDisplay.cpp).
    BandValues readBand (int band) const;
    float gainScale() const;
    double sampleRate() const;
    float shownGainDb (const BandValues& band) const;
    float frequencyToX (float frequency) const;
    float xToFrequency (float x) const;
    float decibelsToY (float decibels) const;
    float curveHeight() const;
    bool anyBandOn() const;
    bool updateParameterSnapshot();
    void applyAutoRange();
    bool stepHighlights (float dt);
    bool pollDynamicReadouts (float dt);
    bool pollPeakReadout (float dt);
    void setDisplayRange (float range);
    void stopListening();

    // Curves (EqDisplayCurves.cpp).
    void rebuildCurves();
    void paintCurves (juce::Graphics& g);
    juce::Path makeCurvePath (const std::vector<float>& curve, bool closed) const;
    juce::Point<float> curvePoint (const std::vector<float>& curve, size_t index) const;

    // Nodes and label (EqDisplayNodes.cpp).
    void paintNodes (juce::Graphics& g);
    void paintDynamicIndicator (juce::Graphics& g, int band);
    void paintNode (juce::Graphics& g, int band);
    void paintLabel (juce::Graphics& g, int band);

    // Background (EqDisplayGrid.cpp).
    juce::String makeGridCacheKey (float scale) const;
    void paintGrid (juce::Graphics& g);
    void paintDecibelLines (juce::Graphics& g);
    // The right edge's dB ticks and the dB labels.
    void paintDecibelScale (juce::Graphics& g);
    void paintFrequencyScale (juce::Graphics& g);
    void paintNoteGrid (juce::Graphics& g);
    void paintEmptyHint (juce::Graphics& g);
    void paintRangeBadge (juce::Graphics& g);

    // Edits (EqDisplayEdits.cpp).
    int addBand (int type, float frequency, float gain);
    void removeBand (int band);
    void toggleBandBypass (int band);
    void setBandType (int band, int type);
    void beginBandDrag (int band, const juce::MouseEvent& event);
    void openDragGestures (int band);
    void reanchorDrag();
    void dragBandTo (juce::Point<float> position, const juce::ModifierKeys& modifiers);
    void stepTypeByWheel (int band, float delta);
    void stepQByWheel (int band, float delta, bool fine);

    // Pointer (EqDisplayMouse.cpp).
    int findNodeAt (juce::Point<float> point) const;
    bool isNearLabel (int band, juce::Point<float> point) const;
    void updateHover (juce::Point<float> point);
    void updateCursor (int labelButton, bool overBadge);
    void updateHelp (int labelButton, bool overBadge);
    void updateAnalyzerHover();
    bool doubleClickActs (const juce::MouseEvent& event) const;
    void armPeakPress (juce::Point<float> point);
    bool startPeakDrag (const juce::MouseEvent& event);
    void endDrag();
    /** Whether the event comes from another pointer than the one that holds a drag or an armed press
        and is still down (a hold whose release was missed gives way). */
    bool isFromAnotherPointer (const juce::MouseEvent& event) const;

    // Menus and clipboard (EqDisplayMenus.cpp).
    void showBandMenu (int band);
    void showScreenMenu();
    void showRangeMenu();
    void copyBand (int band);
    bool canPasteBand() const;
    void pasteBand();

    QuirnProcessor& processor;
    kalvo::SpectrumAnalyzer analyzer;
    float minFrequency = 20.0f, maxFrequency = 30000.0f;
    float bottomDb = -12.0f, topDb = 12.0f;
    juce::Rectangle<float> plotArea;
    float displayRange = 12.0f;
    std::array<std::vector<float>, numBands> bandCurves;
    std::array<std::vector<float>, numBands> restCurves;
    std::vector<float> totalCurve;
    std::vector<float> parameterSnapshot;
    int curveVersion = 0;
    juce::Image gridImage;
    juce::Image curveImage;
    juce::String gridCacheKey;
    std::vector<float> curveSignature;
    juce::RectangleList<int> coveredAreas;
    int selectedBand = -1;
    int hoverBand = -1;
    int labelBand = -1;
    int listenBand = -1;
    int dragBand = -1;
    bool listenPressActive = false;
    bool listenWasActive = false;
    float dragStartFrequency = 0.0f, dragStartGain = 0.0f, dragStartQ = 1.0f;
    juce::Point<float> dragAnchor;
    juce::Point<float> dragLastPosition;
    bool fineMode = false;
    bool dragStarted = false;
    int axisLock = 0;
    float typeWheelRemainder = 0.0f;
    float qWheelRemainder = 0.0f;
    // When the display's latest click series began, and whether one of its presses removed a band: a double-click
    // acts only on a series that began here and removed nothing, so that it never adds a band in a removed one's place.
    juce::Time clickSeriesStart;
    bool clicksRemovedBand = false;
    bool peakPressArmed = false;
    float peakPressFrequency = 0.0f;
    // The pointer (mouse, finger or pen) whose press is held: a second one is ignored meanwhile.
    // The source itself, not its index: a pen shares index 0 with the mouse.
    juce::MouseInputSource pressSource = juce::Desktop::getInstance().getMainMouseSource();
    PeakReadoutCopy peakReadoutCopy;
    juce::Point<float> lastMousePosition;
    bool mouseInside = false;
    float peakPollElapsed = 0.0f, dynamicPollElapsed = 0.0f;
    std::array<float, numBands> shownDynamicGain {};
    std::array<Highlight, numBands> highlights {};
    double lastFrameTime = 0.0;
    juce::VBlankAttachment vblank;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqDisplay)
};
}

#pragma once

#include "framework/interface/Animation.h"
#include "framework/interface/AnalyzerFeed.h"
#include "framework/interface/SpectrumScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <utility>

namespace kalvo
{
/** The spectrum display: the signal before and after the effect as filled, smoothed curves on a logarithmic
    frequency axis, and a peak-hold curve that fades in while the mouse hovers the plot. It analyses the
    processor's analyzer FIFOs once per vertical blank and never takes mouse clicks; its owner forwards the
    mouse and reads the peak found near it. */
class SpectrumAnalyzer : public juce::Component
{
public:
    /** The spectrum peak near the mouse, in analyzer coordinates. */
    struct PeakReadout
    {
        float frequency = 0.0f;
        float levelDb = 0.0f;
        float x = 0.0f, y = 0.0f;
        bool valid = false;
    };

    /** An analyzer on the pre-effect and post-effect FIFOs; either may be null. */
    SpectrumAnalyzer (AnalyzerFifo* pre, AnalyzerFifo* post);
    ~SpectrumAnalyzer() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The settings menu, built anew from the current process-wide settings. */
    juce::PopupMenu createSettingsMenu() const;

    /** The mouse x over the free plot, or none when it left. */
    void setHoverX (std::optional<float> x);
    /** Whether the mouse is over the free plot. */
    void setPlotHovered (bool hovered) { plotHovered = hovered; }
    /** The areas hidden behind other components, which repaints leave out. */
    void setCoveredAreas (juce::RectangleList<int> areas) { coveredAreas = std::move (areas); }
    /** The peak found near the hover position; invalid when there is none. */
    const PeakReadout& getHoveredPeak() const noexcept { return hoveredPeak; }

    /** The vertical-blank tick at nowSeconds: steps the frame while the analyzer is showing. */
    void onVBlank (double nowSeconds);
    /** One frame dt seconds long: analysis, peak-hold fade, peak search and repaint. */
    void advanceFrame (float dt);

    /** The pre-effect feed. */
    const AnalyzerFeed& getPreFeed() const noexcept { return preFeed; }
    /** The post-effect feed. */
    const AnalyzerFeed& getPostFeed() const noexcept { return postFeed; }
    /** Whether the pre feed is shown in the current mode. */
    bool isPreShown() const;
    /** Whether the post feed is shown in the current mode. */
    bool isPostShown() const;
    /** Visibility 0..1 of the peak-hold curve. */
    float getPeakFade() const noexcept { return peakFade.current; }

    /** Frequency span of the plot, in Hz. */
    float minFrequency = 20.0f, maxFrequency = 20000.0f;
    /** Level span of the plot, in dB; a range setting replaces the bottom. */
    float bottomDb = -84.0f, topDb = 6.0f;
    /** Whether the analyzer draws its own grid. */
    bool showGrid = true;
    /** Overall opacity of the curves. */
    float opacity = 1.0f;

private:
    /** The feed the peak curve and readout follow, or null when none is shown. */
    const AnalyzerFeed* shownFeed() const;
    SpectrumScale plotScale() const;
    void drawFeed (juce::Graphics& g, const AnalyzerFeed& feed, const SpectrumScale& scale, bool faint) const;
    void updateHoveredPeak();
    PeakReadout searchPeak();
    void repaintUncovered();

    std::optional<float> hoverX;
    PeakReadout hoveredPeak;
    int peakIndex = -1;
    float peakTimer = 0.0f;
    bool plotHovered = false;
    Animation peakFade { 0.0f, 0.0f, 120.0f };
    // Declared in this order so that the post feed lets go of its FIFO before the pre feed.
    AnalyzerFeed preFeed, postFeed;
    int pointCount = 1;
    bool changedLastFrame = false;
    // The mode and range of the previous frame: they change the drawing even while the curves stand still.
    std::pair<int, float> drawnSettings { -1, 0.0f };
    FrameClock frameClock;
    juce::RectangleList<int> coveredAreas;
    juce::VBlankAttachment vblank;
};
}

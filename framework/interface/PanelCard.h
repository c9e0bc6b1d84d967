#pragma once

#include "framework/interface/Finish.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kalvo::vesk
{
/** What a card needs from the editor shell around it: whether the window is being resized live and the
    display scale the cards keep meanwhile. */
class LiveResizeState
{
public:
    virtual ~LiveResizeState() = default;

    /** True while the window is being resized live. */
    virtual bool isLiveResizing() const = 0;
    /** The context's pixel scale at the last paint of a cached painter, 0 before any. */
    virtual float getResizeDisplayScale() const = 0;
    /** Stores the context's pixel scale, unclamped. */
    virtual void setResizeDisplayScale (float scale) = 0;
};

/** One card's cached rendering; an invalid image means not rendered yet. */
struct PanelCardCache
{
    juce::Image image;
    int width = 0;
    int height = 0;
    float scale = 0.0f;
    int finish = -1;
    int seedIndex = 0;
};

/** Draws a panel card over area of component from its cache, rendering it again only when stale. */
void drawCard (PanelCardCache& cache, juce::Graphics& g, juce::Component& component, juce::Rectangle<int> area,
               Finish finish, int seedIndex);

/** The context's pixel scale clamped to lo..hi; inside a shell, the shell's stored scale, which is held at
    its value from before a live resize until the resize ends. */
float heldDisplayScale (juce::Graphics& g, juce::Component& component, float lo, float hi);

/** The scale a card in component renders at: the held display scale clamped to 2..4. */
float cardRenderScale (juce::Graphics& g, juce::Component& component);

/** The chamfer of a card of the given width. */
float cardChamfer (int width);
}

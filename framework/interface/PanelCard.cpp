#include "framework/interface/PanelCard.h"

#include "framework/interface/CardRenderer.h"
#include "framework/interface/Drawing.h"

#include <cmath>

namespace kalvo::vesk
{
namespace
{
constexpr float minimumScale = 2.0f;
constexpr float maximumScale = 4.0f;
constexpr int cardMargin = 32;

bool isStale (const PanelCardCache& cache, juce::Rectangle<int> area, float scale, Finish finish, int seedIndex)
{
    return ! cache.image.isValid() || cache.width != area.getWidth() || cache.height != area.getHeight()
           || std::abs (scale - cache.scale) > 0.01f || cache.finish != (int) finish || cache.seedIndex != seedIndex;
}
}

float cardChamfer (int width)
{
    return width >= 120 ? 18.0f : 12.0f;
}

float heldDisplayScale (juce::Graphics& g, juce::Component& component, float lo, float hi)
{
    auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (auto* shell = component.findParentComponentOfClass<LiveResizeState>())
    {
        // While the window is dragged the caches keep the scale they had, instead of re-rendering and back.
        // The shell holds the context's own scale: cards and display clamp it to different ranges, and a
        // value clamped for one would give the other a scale it never had.
        if (! (shell->isLiveResizing() && shell->getResizeDisplayScale() > 0.0f))
            shell->setResizeDisplayScale (scale);
        scale = shell->getResizeDisplayScale();
    }
    return juce::jlimit (lo, hi, scale);
}

float cardRenderScale (juce::Graphics& g, juce::Component& component)
{
    return heldDisplayScale (g, component, minimumScale, maximumScale);
}

void drawCard (PanelCardCache& cache, juce::Graphics& g, juce::Component& component, juce::Rectangle<int> area,
               Finish finish, int seedIndex)
{
    const auto scale = cardRenderScale (g, component);
    if (isStale (cache, area, scale, finish, seedIndex))
    {
        cache.width = area.getWidth();
        cache.height = area.getHeight();
        cache.scale = scale;
        cache.finish = (int) finish;
        cache.seedIndex = seedIndex;
        cache.image = renderCardImage ({ area.getWidth(), area.getHeight() }, scale, finish, seedIndex,
                                       { 0.3f * (float) area.getWidth(), 6.4f }, cardChamfer (area.getWidth()));
    }
    kalvo::drawPixelAligned (g, component, cache.image, area.getTopLeft() - juce::Point<int> (cardMargin, cardMargin),
                             cache.scale);
}
}

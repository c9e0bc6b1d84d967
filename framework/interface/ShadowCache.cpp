/*
 * Renders blurred path shadows into off-screen images once and reuses them from a process-wide
 * cache. drawShadow builds a key from shape size, sub-pixel phase, colour, radius, offset and
 * name. On a miss it renders into an image padded by the blur margin and the offset, then stores
 * it. It then draws the image at a whole-pixel position. Snapping positions to quarter pixels lets
 * shapes that only move keep hitting the same entry.
 */
#include "framework/interface/ShadowCache.h"

#include <cmath>

namespace kalvo::vesk
{
namespace
{
ShadowCache* cacheInstance = nullptr;

// The fractional part rounded to a quarter, from 0 to 1: 10.37 gives 0.37, times 4 is 1.48,
// rounded to 1, so 0.25.
float quarterPhase (float position)
{
    return std::round ((position - std::floor (position)) * 4.0f) / 4.0f;
}
}

ShadowCache::~ShadowCache()
{
    // Clearing the pointer lets instance() build a new cache after shut-down has deleted this one.
    cacheInstance = nullptr;
}

ShadowCache& ShadowCache::instance()
{
    if (cacheInstance == nullptr)
        cacheInstance = new ShadowCache();
    return *cacheInstance;
}

juce::Image ShadowCache::find (const juce::String& key) const
{
    const auto found = images.find (key);
    return found != images.end() ? found->second : juce::Image();
}

void ShadowCache::store (const juce::String& key, const juce::Image& image)
{
    // Nothing is evicted singly; once the count exceeds capacity, the next store empties the whole
    // map.
    if (images.size() > capacity)
        images.clear();
    images[key] = image;
}

size_t ShadowCache::size() const
{
    return images.size();
}

juce::String shadowKey (const juce::Path& path, juce::Colour colour, int radius, juce::Point<int> offset,
                        const char* name)
{
    const auto bounds = path.getBounds();
    // Sizes are kept at quarter-pixel precision and position only as its quarter phase, so the
    // same shape at any whole-pixel location shares a key.
    return juce::String (name) + ":" + juce::String (juce::roundToInt (bounds.getWidth() * 4.0f)) + "x"
           + juce::String (juce::roundToInt (bounds.getHeight() * 4.0f)) + ":"
           + juce::String (quarterPhase (bounds.getX())) + "," + juce::String (quarterPhase (bounds.getY())) + ":"
           + juce::String (colour.getARGB()) + ":" + juce::String (radius) + ":" + juce::String (offset.x) + ","
           + juce::String (offset.y);
}

void drawShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius,
                 juce::Point<int> offset, const char* name)
{
    if (path.isEmpty())
        return;

    // The raised radius is also the one written into the key.
    radius = juce::jmax (radius, 1);
    const auto bounds = path.getBounds();
    const auto x = bounds.getX(), y = bounds.getY();
    const auto margin = radius + 2;
    // A negative offset pushes the shadow left or up, so the path is shifted right or down by as
    // much to keep the shadow inside the image.
    const auto shiftX = offset.x < 0 ? -offset.x : 0;
    const auto shiftY = offset.y < 0 ? -offset.y : 0;

    auto& cache = ShadowCache::instance();
    const auto key = shadowKey (path, colour, radius, offset, name);
    auto image = cache.find (key);
    if (! image.isValid())
    {
        const auto width = std::abs (offset.x) + (int) std::ceil (bounds.getWidth() + 2.0f * (float) margin) + 2;
        const auto height = (int) std::ceil (bounds.getHeight() + 2.0f * (float) margin) + std::abs (offset.y) + 2;
        image = juce::Image (juce::Image::ARGB, width, height, true);

        juce::Graphics shadowGraphics (image);
        auto placed = path;
        // For x 10.37, radius 4 (margin 6) and no shift, the path lands at 6.25 in the image;
        // drawing the image at floor(10.37) - 6 = 4 puts it at 10.25.
        placed.applyTransform (juce::AffineTransform::translation (
            (float) (shiftX + margin) + quarterPhase (x) - x, (float) (shiftY + margin) + quarterPhase (y) - y));
        juce::DropShadow (colour, radius, offset).drawForPath (shadowGraphics, placed);
        cache.store (key, image);
    }

    // A blur needs no careful resampling when the context scales it up.
    const juce::Graphics::ScopedSaveState state (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageAt (image, (int) std::floor (x) - shiftX - margin, (int) std::floor (y) - shiftY - margin);
}
}

#pragma once

#include <juce_graphics/juce_graphics.h>

#include <unordered_map>

namespace kalvo::vesk
{
/** Process-wide blurred shadow images by key; emptied whole when it grows past its limit. */
class ShadowCache final : private juce::DeletedAtShutdown
{
public:
    /** Entries it may hold before the next miss empties it. */
    static constexpr size_t capacity = 256;

    ~ShadowCache() override;

    /** The cache, created on first use (again after JUCE's shut-down deleted it). */
    static ShadowCache& instance();

    /** The image stored under key, or an invalid image. */
    juce::Image find (const juce::String& key) const;

    /** Stores an image, first dropping every entry when more than the capacity are held. */
    void store (const juce::String& key, const juce::Image& image);

    /** Number of stored images. */
    size_t size() const;

private:
    ShadowCache() = default;

    struct KeyHash
    {
        size_t operator() (const juce::String& key) const { return (size_t) key.hashCode64(); }
    };
    std::unordered_map<juce::String, juce::Image, KeyHash> images;

    JUCE_DECLARE_NON_COPYABLE (ShadowCache)
};

/** Draws the blurred shadow of path from the cache; positions are quantised to quarter pixels. */
void drawShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius,
                 juce::Point<int> offset, const char* name);

/** The cache key of a shadow: its name, size, quarter-pixel phase, colour, radius and offset. */
juce::String shadowKey (const juce::Path& path, juce::Colour colour, int radius, juce::Point<int> offset,
                        const char* name);
}

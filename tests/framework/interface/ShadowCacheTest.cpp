/*
 * Tests the shadow cache. shadowKey must treat a path moved by whole pixels as the same shadow,
 * since it keeps only the fraction rounded to a quarter pixel. Changes in size, colour, radius,
 * offset or name must make a new key. drawShadow is checked on the process-wide ShadowCache
 * singleton for reuse and for emptying beyond its capacity. Rendered output is checked for where
 * the shadow lands and for an empty path.
 */
#include "RenderSupport.h"

#include "framework/interface/ShadowCache.h"

#include <gtest/gtest.h>

namespace kalvo::vesk
{
namespace
{
juce::Path squareAt (float x, float y, float size = 20.0f)
{
    juce::Path path;
    path.addRectangle (x, y, size, size);
    return path;
}

// Draws into a throwaway 200 x 200 image only to drive cache lookups; the pixels are never read.
void draw (const juce::Path& path, const char* name = "test")
{
    juce::Image target (juce::Image::ARGB, 200, 200, true);
    juce::Graphics g (target);
    drawShadow (g, path, juce::Colours::black, 4, { 0, 2 }, name);
}

TEST (ShadowCache, WholePixelMovesAndEqualQuartersShareAnImage)
{
    const auto black = juce::Colours::black;
    // 10.3 and 20.3 both round to a quarter fraction of 0.25, while 10.4 rounds to 0.5.
    EXPECT_EQ (shadowKey (squareAt (10.3f, 5.0f), black, 4, { 0, 2 }, "knob"),
               shadowKey (squareAt (20.3f, 9.0f), black, 4, { 0, 2 }, "knob"))
        << "fraction 0.25 both times";
    EXPECT_NE (shadowKey (squareAt (10.3f, 5.0f), black, 4, { 0, 2 }, "knob"),
               shadowKey (squareAt (10.4f, 5.0f), black, 4, { 0, 2 }, "knob"))
        << "fraction 0.5 renders another";

    const auto base = shadowKey (squareAt (0, 0), black, 4, { 0, 2 }, "knob");
    EXPECT_NE (base, shadowKey (squareAt (0, 0, 21.0f), black, 4, { 0, 2 }, "knob")) << "size";
    EXPECT_NE (base, shadowKey (squareAt (0, 0), black.withAlpha (0.5f), 4, { 0, 2 }, "knob")) << "colour";
    EXPECT_NE (base, shadowKey (squareAt (0, 0), black, 5, { 0, 2 }, "knob")) << "radius";
    EXPECT_NE (base, shadowKey (squareAt (0, 0), black, 4, { 2, 0 }, "knob")) << "offset";
    EXPECT_NE (base, shadowKey (squareAt (0, 0), black, 4, { 0, 2 }, "key")) << "name";
}

// The cache is a singleton shared across tests, so sizes are compared with what was there before
// rather than with fixed counts. The fill loop varies the square size in quarter steps, 1, 1.25,
// 1.5 and so on, so that each draw is a miss.
TEST (ShadowCache, DrawingReusesTheImageAndAMissBeyondTheLimitEmptiesIt)
{
    auto& cache = ShadowCache::instance();
    draw (squareAt (10.3f, 5.0f), "reuse");
    const auto afterFirst = cache.size();
    draw (squareAt (20.3f, 9.0f), "reuse");
    EXPECT_EQ (cache.size(), afterFirst) << "a whole-pixel move is a hit";

    // Fill the cache to one past its capacity with distinct sizes, then miss once more.
    for (int i = 0; cache.size() <= ShadowCache::capacity; ++i)
        draw (squareAt (0, 0, 1.0f + (float) i * 0.25f), "fill");
    // The cache holds one entry past capacity. It is emptied only when a later miss finds it
    // already beyond capacity, and that miss's shadow is then the only entry.
    EXPECT_EQ (cache.size(), ShadowCache::capacity + 1);
    draw (squareAt (0, 0, 300.0f), "fill");
    EXPECT_EQ (cache.size(), 1u) << "the next new shadow empties the cache first";
}

// The square covers 30 to 50 and the shadow is offset 6 down with radius 4. y 54 is inside the
// shifted shadow while y 26 is above the square, and (5, 5) is beyond the blur.
TEST (ShadowCache, ShadowLandsUnderItsPathWithTheOffset)
{
    const auto image = test::renderAt (80, 80, 1.0f, [] (juce::Graphics& g) {
        drawShadow (g, squareAt (30.0f, 30.0f), juce::Colours::black, 4, { 0, 6 }, "probe");
    });
    EXPECT_GT (image.getPixelAt (40, 40).getAlpha(), 200) << "under the path";
    EXPECT_GT (image.getPixelAt (40, 54).getAlpha(), image.getPixelAt (40, 26).getAlpha()) << "offset downwards";
    EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 0);
}

// An empty path must leave every pixel transparent; it must not paint a stray blur or fill.
TEST (ShadowCache, EmptyPathDrawsNothing)
{
    const auto image = test::renderAt (20, 20, 1.0f, [] (juce::Graphics& g) {
        drawShadow (g, juce::Path(), juce::Colours::black, 4, {}, "empty");
    });
    EXPECT_TRUE (test::paintedBounds (image).isEmpty());
}
}
}

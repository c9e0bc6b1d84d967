#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kalvo::test
{
/** Renders into a cleared ARGB image of width x height logical pixels at scale. */
inline juce::Image renderAt (int width, int height, float scale, const std::function<void (juce::Graphics&)>& paint,
                             juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) width * scale),
                       juce::roundToInt ((float) height * scale), true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g);
    return image;
}

/** Writes an image as a PNG into the test output folder, so that a person can look at it. */
inline void writePng (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (QUIRN_TEST_OUTPUT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
}

/** True when every pixel of two images is the same. */
inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

/** The bounds of the pixels whose alpha exceeds the threshold. */
inline juce::Rectangle<int> paintedBounds (const juce::Image& image, int alphaThreshold = 0)
{
    juce::Rectangle<int> bounds;
    bool found = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > alphaThreshold)
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                bounds = found ? bounds.getUnion (pixel) : pixel;
                found = true;
            }
    return bounds;
}
}

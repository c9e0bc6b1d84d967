#pragma once

#include "equalizer/editor/DisplayRange.h"
#include "equalizer/editor/EqDisplay.h"
#include "equalizer/editor/ParameterEdits.h"
#include "equalizer/engine/FilterSettings.h"
#include "tests/framework/interface/RenderSupport.h"
#include "tests/framework/interface/WidgetSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

namespace quirn::test
{
/** One band's settings as a test row writes them. */
struct BandSetup
{
    int type = FilterType::bell;
    float frequency = 1000.0f;
    float gain = 0.0f;
    float q = 1.0f;
    int slope = 1;
    bool bypassed = false;
    float dyn = 0.0f;
};

/** A display of 800 x 400 on a processor of its own, driven frame by frame with explicit timestamps. */
class DisplayRig
{
public:
    static constexpr int width = 800, height = 400;

    DisplayRig() : DisplayRig (12.0f) {}

    /** A rig whose plug-in state holds the given display range before the display opens. */
    explicit DisplayRig (float storedRange)
    {
        kalvo::test::useProductSkin();
        processor.setStateProperty (displayRangeProperty, (double) storedRange);
        display = std::make_unique<EqDisplay> (processor);
        display->setBounds (0, 0, width, height);
    }

    BandParameters& band (int b) { return processor.bandParameters[(size_t) b]; }

    /** Turns a band on with the given settings, outside any gesture, as the host would. */
    void setBand (int b, const BandSetup& s)
    {
        auto& p = band (b);
        setRealValue (*p.type, (float) s.type);
        setRealValue (*p.freq, s.frequency);
        setRealValue (*p.gain, s.gain);
        setRealValue (*p.q, s.q);
        setRealValue (*p.slope, (float) s.slope);
        setRealValue (*p.byp, s.bypassed ? 1.0f : 0.0f);
        setRealValue (*p.dyn, s.dyn);
        setRealValue (*p.on, 1.0f);
    }

    void setGainScale (float percent) { setRealValue (*processor.gainScaleParameter, percent); }

    /** The next frame, 1/60 s after the previous one. */
    void tick()
    {
        frameTime += 1.0 / 60.0;
        display->onVBlank (frameTime);
    }

    /** Enough frames for every animation to settle. */
    void settle()
    {
        for (int i = 0; i < 60; ++i)
            tick();
    }

    /** A mouse event on the display at point with the given buttons and keys. */
    juce::MouseEvent at (juce::Point<float> point, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        return kalvo::test::mouseAt (*display, point.x, point.y, mods);
    }

    /** Presses at from, moves through each offset from it (with its keys) and releases at the last one. */
    void drag (juce::Point<float> from, std::initializer_list<std::pair<juce::Point<float>, juce::ModifierKeys>> moves)
    {
        display->mouseDown (at (from));
        auto last = from;
        for (const auto& [offset, mods] : moves)
            display->mouseDrag (at (last = from + offset, mods.withFlags (juce::ModifierKeys::leftButtonModifier)));
        display->mouseUp (at (last));
    }

    /** A double-click at point as JUCE delivers it: two presses and releases, then the double-click. */
    void doubleClick (juce::Point<float> point, juce::ModifierKeys mods = {})
    {
        const auto keys = mods.withFlags (juce::ModifierKeys::leftButtonModifier);
        for (const auto clicks : { 1, 2 })
        {
            display->mouseDown (kalvo::test::mouseAt (*display, point.x, point.y, keys, clicks));
            display->mouseUp (kalvo::test::mouseAt (*display, point.x, point.y, mods, clicks));
        }
        display->mouseDoubleClick (kalvo::test::mouseAt (*display, point.x, point.y, mods, 2));
    }

    /** One wheel event at point. */
    void wheel (juce::Point<float> point, float deltaY, juce::ModifierKeys mods = {})
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        display->mouseWheelMove (at (point, mods), details);
    }

    /** The name of the transaction undo would revert. */
    juce::String lastUndoStep() { return processor.undoManager.getUndoDescription(); }

    juce::Image render() { return display->createComponentSnapshot (display->getLocalBounds(), true, 1.0f); }

    // The mapping of the plot (inset by 1 px, bottom 22 px for the frequency labels).
    static float xOf (float frequency)
    {
        return 1.0f + (float) (width - 2) * std::log (frequency / 20.0f) / std::log (30000.0f / 20.0f);
    }
    static float frequencyAt (float x) { return 20.0f * std::pow (30000.0f / 20.0f, (x - 1.0f) / (float) (width - 2)); }
    /** dB per pixel of vertical travel. */
    float decibelsPerPixel() const { return 2.0f * display->getDisplayRange() / (float) (height - 2 - 22); }
    float yOf (float decibels) const
    {
        const auto range = display->getDisplayRange();
        return 1.0f + (float) (height - 2 - 22) * (range - decibels) / (2.0f * range);
    }

    QuirnProcessor processor;
    std::unique_ptr<EqDisplay> display;
    double frameTime = 1.0;
};

/** A test name from a row's name: its letters and digits, words joined in camel case. */
template <typename Row>
std::string rowName (const ::testing::TestParamInfo<Row>& row)
{
    std::string name;
    bool upper = true;
    for (const char* c = row.param.name; *c != 0; ++c)
    {
        if (std::isalnum ((unsigned char) *c))
        {
            name += upper ? (char) std::toupper ((unsigned char) *c) : *c;
            upper = false;
        }
        else
        {
            upper = true;
        }
    }
    return name;
}

/** Prints a test row by its name. */
template <typename Row>
auto operator<< (std::ostream& stream, const Row& row) -> decltype ((void) row.name, stream)
{
    return stream << row.name;
}

/** Mean of the red, green and blue values over a region. */
inline float meanBrightness (const juce::Image& image, juce::Rectangle<int> region)
{
    double total = 0.0;
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            total += pixel.getRed() + pixel.getGreen() + pixel.getBlue();
        }
    return (float) (total / (3.0 * region.getWidth() * region.getHeight()));
}

/** The brightest red value over a region. */
inline int brightest (const juce::Image& image, juce::Rectangle<int> region)
{
    int most = 0;
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            most = std::max (most, (int) image.getPixelAt (x, y).getRed());
    return most;
}
}

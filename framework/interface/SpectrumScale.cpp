/*
 * Maps frequencies and levels to plot positions, with one display point every 2 px starting at the
 * area's left edge. makeSpectrumPath draws a line through those points, or closes it below the
 * bottom for filling.
 */
#include "framework/interface/SpectrumScale.h"

#include <algorithm>
#include <cmath>

namespace kalvo
{
float SpectrumScale::xForFrequency (float frequency) const
{
    // For example, across 600 px from 20 Hz to 20 kHz, 1 kHz lies at 600 × ln 50 / ln 1000 ≈ 340
    // px.
    return area.getX() + area.getWidth() * std::log (frequency / minFrequency) / std::log (maxFrequency / minFrequency);
}

float SpectrumScale::yForLevel (float levelDb) const
{
    // The 1e-3 minimum keeps a zero or inverted span from dividing by zero.
    return area.getY() + (topDb - levelDb) * area.getHeight() / std::max (topDb - bottomDb, 1.0e-3f);
}

float SpectrumScale::yForPoint (float levelDb) const
{
    return juce::jlimit (area.getY(), area.getBottom() + 2.0f, yForLevel (levelDb));
}

float SpectrumScale::xForPoint (int index) const
{
    return area.getX() + 2.0f * (float) index + 1.0f;
}

float SpectrumScale::pointFrequency (int index) const
{
    // Point i is centred at pixel 2i + 1 from the left, the same place xForPoint uses.
    return minFrequency * std::pow (maxFrequency / minFrequency, (2.0f * (float) index + 1.0f) / area.getWidth());
}

juce::Path makeSpectrumPath (const std::vector<float>& values, const SpectrumScale& scale, bool closed)
{
    juce::Path path;
    if (values.empty())
        return path;
    path.preallocateSpace ((int) values.size() * 3 + 12);
    // The base sits 2 px below the area, where yForPoint puts floor values, so the fill's bottom
    // edge stays out of view.
    const auto base = scale.area.getBottom() + 2.0f;
    if (closed)
        path.startNewSubPath (scale.area.getX(), base);
    for (size_t i = 0; i < values.size(); ++i)
    {
        const juce::Point<float> point (scale.xForPoint ((int) i), scale.yForPoint (values[i]));
        if (i == 0 && ! closed)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
    if (closed)
    {
        path.lineTo (scale.area.getRight(), base);
        path.closeSubPath();
    }
    return path;
}
}

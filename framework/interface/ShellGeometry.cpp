/*
 * Size arithmetic for the resizable editor shell: scaling the base size, fitting and centring
 * content, detecting and correcting drift from the base aspect ratio, and cutting the content into
 * header, footer and product strips.
 */
#include "framework/interface/ShellGeometry.h"

#include <cmath>

namespace kalvo
{
namespace
{
constexpr int headerHeight = 52;
constexpr int footerHeight = 32;
constexpr double aspectTolerance = 0.004;

float clampScale (float scale)
{
    return juce::jlimit (minimumUiScale, maximumUiScale, scale);
}
}

juce::Point<int> scaledEditorSize (juce::Point<int> baseSize, float scale)
{
    const auto s = clampScale (scale);
    return { juce::roundToInt ((float) baseSize.x * s), juce::roundToInt ((float) baseSize.y * s) };
}

float fittingScale (juce::Point<int> size, juce::Point<int> baseSize)
{
    // The smaller ratio wins so both sides fit; 1000x600 against a base of 800x600 gives 1.0.
    return juce::jmin ((float) size.y / (float) baseSize.y, (float) size.x / (float) baseSize.x);
}

juce::AffineTransform contentTransform (juce::Point<int> size, juce::Point<int> baseSize)
{
    const auto s = fittingScale (size, baseSize);
    // Offsets are floored to whole pixels: in that example dx is floor(200 * 0.5) = 100 and dy is
    // 0.
    const auto dx = std::floor (((float) size.x - s * (float) baseSize.x) * 0.5f);
    const auto dy = std::floor (((float) size.y - s * (float) baseSize.y) * 0.5f);
    return juce::AffineTransform::scale (s).translated (dx, dy);
}

bool needsAspectCorrection (juce::Point<int> size, juce::Point<int> baseSize)
{
    if (size.y <= 0)
        return false;
    const auto ratio = (double) size.x / (double) size.y;
    const auto baseRatio = (double) baseSize.x / (double) baseSize.y;
    // 801x600 against 800x600 is off by about 0.00125, under the tolerance, so no correction is
    // needed.
    return std::abs (ratio / baseRatio - 1.0) >= aspectTolerance;
}

float aspectCorrectedScale (juce::Point<int> size, juce::Point<int> settled, juce::Point<int> baseSize)
{
    // An unset settled width counts as full change and an unset height as none, so width decides;
    // ties go to width too. From 800x600 to 900x610, width changed 0.125 and height about 0.017,
    // so the scale is 900 over the base width.
    const auto widthChange = settled.x <= 0 ? 1.0f : std::abs ((float) size.x / (float) settled.x - 1.0f);
    const auto heightChange = settled.y <= 0 ? 0.0f : std::abs ((float) size.y / (float) settled.y - 1.0f);
    const auto scale = widthChange >= heightChange ? (float) size.x / (float) baseSize.x
                                                   : (float) size.y / (float) baseSize.y;
    return clampScale (scale);
}

ShellAreas splitShellAreas (juce::Rectangle<int> bounds)
{
    ShellAreas areas;
    // The header is cut first, so a 70 px tall area gets a 52 px header, an 18 px footer and an
    // empty product.
    areas.header = bounds.removeFromTop (juce::jmin (bounds.getHeight(), headerHeight));
    areas.footer = bounds.removeFromBottom (juce::jmin (bounds.getHeight(), footerHeight));
    areas.product = bounds;
    return areas;
}
}

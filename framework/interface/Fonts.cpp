#include "framework/interface/Fonts.h"

#include "framework/interface/FontCache.h"

namespace kalvo
{
namespace
{
// Roboto Condensed is set larger than its nominal height so that it matches the other faces' x-height.
constexpr float condensedScale = 1.355f;
constexpr float condensedTracking = 0.02f;
constexpr float interMinimumHeight = 12.5f;

juce::Font fontOf (Face face, float height)
{
    return juce::Font (fontCache().typeface (face)).withHeight (height);
}
}

juce::Typeface::Ptr condensedTypeface (int index)
{
    return fontCache().typeface (juce::jlimit (0, 1, index) == 0 ? Face::condensedMedium : Face::condensedBold);
}

juce::Font condensedFont (float height, int weight, bool tabular)
{
    // JUCE 7 has no OpenType feature switches; Roboto Condensed's default figures are tabular already.
    juce::ignoreUnused (tabular);
    return juce::Font (condensedTypeface (weight > 3 ? 1 : 0))
        .withHeight (height * condensedScale)
        .withExtraKerningFactor (condensedTracking);
}

juce::Font interFont (float height, int weight)
{
    static constexpr Face faces[] { Face::interRegular, Face::interMedium, Face::interSemiBold, Face::interBold };
    return fontOf (faces[juce::jlimit (0, 3, weight)], juce::jmax (height, interMinimumHeight));
}

juce::Font textFont (float height, int weight)
{
    return interFont (height, weight);
}

juce::Font valueFont (float height, int weight)
{
    if (height < 13.0f)
        height = juce::jmax (height + 1.0f, 11.0f);
    return condensedFont (height, weight, true);
}

juce::Font handwritingFont (float height, bool display)
{
    return fontOf (display ? Face::sedgwickDisplay : Face::sedgwick, height);
}
}

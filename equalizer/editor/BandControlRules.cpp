/*
 * Pure rules behind the band panel's controls: which type indexes count as cuts or may be dynamic,
 * how far one wheel notch moves Q, the Q a reset goes to, how the ratio knob skips one choice, and
 * the small glyph for each type. None of the functions keeps state, so each result depends only on
 * its arguments.
 */
#include "equalizer/editor/BandControlRules.h"

#include "equalizer/engine/FilterSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace quirn
{
namespace
{
constexpr float minimumQ = 0.025f;
constexpr float maximumQ = 40.0f;
constexpr float butterworthQ = 0.70710677f;
constexpr int ratioSteps = 6;
// The ratio choice that the knob steps over (2.5 : 1).
constexpr int skippedRatio = 2;
}

bool isCutType (int type)
{
    return type == FilterType::lowCut || type == FilterType::highCut;
}

bool allowsDynamics (int type)
{
    return type == FilterType::bell || type == FilterType::lowShelf || type == FilterType::highShelf;
}

float qWheelStep (float q, float frequencyHz, int direction, bool fine)
{
    // Q at or below 2 gives 1, and each doubling above 2 adds 1: Q 8 at 1 kHz, coarse, gives an
    // exponent of 3 × 0.075 = 0.225, so the next Q is 8 × 1.169 ≈ 9.35.
    const auto octavesAboveTwo = std::max (0.0f, std::log2 (q / 2.0f)) + 1.0f;
    // At 1 kHz and above the weight is 1; at 100 Hz it is 0.1^0.4 ≈ 0.40, and from about 50 Hz
    // down it stays at the 0.3 floor. The max keeps the base of the power positive.
    const auto frequencyWeight = juce::jlimit (0.3f, 1.0f, std::pow (std::max (1.0f, frequencyHz) / 1000.0f, 0.4f));
    auto exponent = octavesAboveTwo * (fine ? 0.02f : 0.075f) * frequencyWeight;
    // A direction of 0 steps down, like any negative one.
    if (direction <= 0)
        exponent = -exponent;
    return juce::jlimit (minimumQ, maximumQ, q * std::exp2 (exponent));
}

float defaultQForType (int type)
{
    return isCutType (type) ? butterworthQ : 1.0f;
}

float snapRatioKnob (float proposed, float previous)
{
    // Seven choices map to positions 0..6. Only a proposal that rounds to 2 is moved: 0.35 gives
    // 2.1, which lies above 2 and becomes 3/6. A proposal sitting right on 2 has no side of its
    // own, so the previous value decides: coming from below goes on to 3, otherwise down to 1.
    const auto position = proposed * (float) ratioSteps;
    if (juce::roundToInt (position) != skippedRatio)
        return proposed;
    const auto above = 3.0f / (float) ratioSteps;
    const auto below = 1.0f / (float) ratioSteps;
    if (std::abs (position - (float) skippedRatio) <= 0.001f)
        return juce::roundToInt (previous * (float) ratioSteps) < skippedRatio ? above : below;
    return position >= (float) skippedRatio ? above : below;
}

juce::Path bandTypeGlyph (int type)
{
    static const char* const glyphs[] {
        "M1 11 C6 11 7 3 10 3 S14 11 19 11",
        "M1 4 C6 4 8 4 10 7.5 S14 11 19 11",
        "M1 11 C6 11 8 11 10 7.5 S14 4 19 4",
        "M2 13 C4 6 6 4 10 4 L19 4",
        "M1 4 L10 4 C14 4 16 6 18 13",
        "M1 4 L8 4 C9 4 9.5 13 10 13 S11 4 12 4 L19 4",
        "M2 14 C6 13 8 3 10 3 S14 13 18 14",
        "M1 11 L7 10 L13 5 L19 4",
    };
    // Any type outside bell..tiltShelf draws the Bell glyph instead.
    const auto index = type >= FilterType::bell && type <= FilterType::tiltShelf ? type : FilterType::bell;
    return juce::Drawable::parseSVGPath (glyphs[index]);
}
}

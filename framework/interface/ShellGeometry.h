#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kalvo
{
/** The smallest and largest scale of the editor window against its base size. */
inline constexpr float minimumUiScale = 0.6f;
inline constexpr float maximumUiScale = 3.0f;

/** The base size times scale (clamped to the scale limits), each side to the nearest integer. */
juce::Point<int> scaledEditorSize (juce::Point<int> baseSize, float scale);

/** The largest uniform scale at which the base size fits into size. */
float fittingScale (juce::Point<int> size, juce::Point<int> baseSize);

/** Scales the base-size content uniformly to fit size and centres it on whole pixels. */
juce::AffineTransform contentTransform (juce::Point<int> size, juce::Point<int> baseSize);

/** True when size strays from the base aspect ratio by 0.4 % or more. */
bool needsAspectCorrection (juce::Point<int> size, juce::Point<int> baseSize);

/** The scale that restores the base aspect after a free resize from settled to size: the side that
    changed more (relatively) decides; clamped to the scale limits. */
float aspectCorrectedScale (juce::Point<int> size, juce::Point<int> settled, juce::Point<int> baseSize);

/** The three strips of the shell's content: header on top, footer at the bottom, the product between. */
struct ShellAreas
{
    juce::Rectangle<int> header, footer, product;
};

/** Splits the content's bounds into a 52 px header, a 32 px footer and the rest, each as far as room allows. */
ShellAreas splitShellAreas (juce::Rectangle<int> bounds);
}

#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kalvo
{
/** Fills of the editor, its content and the display's plot. */
inline const juce::Colour surfaceBlack { 0xff050506 };
/** Light ink drawn at partial alpha: grid lines, labels, curves, focus rings. */
inline const juce::Colour pearlInk { 0xffeeeef1 };
/** Bright text and outlines of the widget set. */
inline const juce::Colour pearlWhite { 0xfff4f4f7 };
/** Secondary grey of the display's labels, curves and nodes. */
inline const juce::Colour lilacGrey { 0xffdcdde2 };
/** Curve fills and node rings of the display. */
inline const juce::Colour boneGrey { 0xffe6e6ea };
/** Node outline of the display. */
inline const juce::Colour boneWhite { 0xfff4f4f7 };
/** Clip lamps and clipping value text. */
inline const juce::Colour clipRed { 0xffff3b30 };
}

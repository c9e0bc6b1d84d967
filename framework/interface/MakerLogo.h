#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kalvo
{
/** Decodes the embedded logo of the maker; an invalid image when the data does not decode. */
juce::Image loadMakerLogo();
}

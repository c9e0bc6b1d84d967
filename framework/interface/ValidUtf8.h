#pragma once

#include <juce_core/juce_core.h>

namespace kalvo
{
/** Whether a text's bytes are valid UTF-8. Text from outside, such as another program's clipboard, may hold any
    bytes, and JUCE's string functions can step past the end of an invalid sequence. */
bool isValidUtf8 (const juce::String& text);
}

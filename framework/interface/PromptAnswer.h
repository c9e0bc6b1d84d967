#pragma once

#include <juce_core/juce_core.h>

namespace kalvo
{
/** What a naming prompt hands on: the typed text trimmed when its OK button (result 1) ended it; empty for
    Cancel, Escape or a blank name, which only close the prompt. */
juce::String acceptedPromptText (int result, const juce::String& typed);
}

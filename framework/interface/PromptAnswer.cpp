#include "framework/interface/PromptAnswer.h"

namespace kalvo
{
juce::String acceptedPromptText (int result, const juce::String& typed)
{
    // Any result other than 1 gives an empty string.
    return result == 1 ? typed.trim() : juce::String();
}
}

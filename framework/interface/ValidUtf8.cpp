#include "framework/interface/ValidUtf8.h"

#include <cstring>

namespace kalvo
{
bool isValidUtf8 (const juce::String& text)
{
    // The raw bytes up to the terminator: JUCE's own byte count decodes the text it should check.
    const auto* bytes = text.toRawUTF8();
    return juce::CharPointer_UTF8::isValidString (bytes, (int) std::strlen (bytes));
}
}

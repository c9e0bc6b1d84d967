#pragma once

#include <string_view>

namespace kalvo
{

// True when text is one XML element in the plain form this system writes: an optional
// XML declaration at the start, comments and whitespace around the root, elements
// nesting at most maximumDepth deep with matching end tags, each with at most 64
// attributes of unique ASCII names, quoted values, CDATA, and only the five named and
// valid numeric character references. No document type, no other processing
// instruction. On such text JUCE's lenient parser reads exactly what is written.
bool isWellFormedXml (std::string_view text, int maximumDepth);

} // namespace kalvo

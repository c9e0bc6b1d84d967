/*
 * Gates JUCE's XML parser: only text that isWellFormedXml accepts within maximumDepth is parsed;
 * everything else returns nullptr.
 */
#include "framework/processor/ShallowXml.h"

#include "framework/processor/WellFormedXml.h"

namespace kalvo
{

std::unique_ptr<juce::XmlElement> parseShallowXml (const juce::String& text, int maximumDepth)
{
    if (! isWellFormedXml ({ text.toRawUTF8(), text.getNumBytesAsUTF8() }, maximumDepth))
        return nullptr;

    juce::XmlDocument document (text);
    return document.getDocumentElement();
}

} // namespace kalvo

#include "framework/processor/ShallowXml.h"

#include <algorithm>
#include <string_view>

namespace kalvo
{
namespace
{
// An upper bound of the element depth JUCE's parser can reach in text, or -1 when the
// text holds a declaration, a processing instruction inside an element or an
// unterminated tag, comment or section. Comments, CDATA and processing instructions
// before the root are skipped as the parser skips them.
int nestingDepthBound (std::string_view text, int limit)
{
    const auto startsAt = [&text] (size_t i, std::string_view token) { return text.compare (i, token.size(), token) == 0; };
    const auto skipPast = [&text] (size_t from, std::string_view terminator) -> size_t
    {
        const auto end = text.find (terminator, from);
        return end == std::string_view::npos ? std::string_view::npos : end + terminator.size();
    };

    int depth = 0, deepest = 0;
    size_t i = 0;
    while ((i = text.find ('<', i)) != std::string_view::npos)
    {
        if (startsAt (i, "<!--"))
            i = skipPast (i + 4, "-->");
        else if (startsAt (i, "<![CDATA["))
            i = skipPast (i + 9, "]]>");
        else if (startsAt (i, "<!"))
            return -1;
        else if (startsAt (i, "<?"))
        {
            // Inside an element JUCE's parser never gets past one that text follows.
            if (depth > 0)
                return -1;
            i = skipPast (i + 2, "?>");
        }
        else if (startsAt (i, "</"))
        {
            depth = std::max (0, depth - 1);
            i = skipPast (i + 2, ">");
        }
        else
        {
            // A start tag ends at the first '>' outside quotes; a '<' inside it opens no element.
            char quote = 0;
            size_t j = i + 1;
            for (; j < text.size(); ++j)
            {
                const char c = text[j];
                if (quote != 0)
                    quote = (c == quote) ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }
            if (j >= text.size())
                return -1;
            if (text[j - 1] != '/')
                deepest = std::max (deepest, ++depth);
            if (deepest > limit)
                return deepest;
            i = j + 1;
        }
        if (i == std::string_view::npos)
            return -1;
    }
    return deepest;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseShallowXml (const juce::String& text, int maximumDepth)
{
    const std::string_view utf8 (text.toRawUTF8(), text.getNumBytesAsUTF8());
    const int depth = nestingDepthBound (utf8, maximumDepth);
    if (depth < 0 || depth > maximumDepth)
        return nullptr;

    juce::XmlDocument document (text);
    return document.getDocumentElement();
}

} // namespace kalvo

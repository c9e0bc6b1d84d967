/*
 * Checks whether a text is one XML element in a narrow form, by a single forward scan that builds
 * no tree. isWellFormedXml makes a WellFormedness over the text and calls check(). check() skips
 * an optional declaration, then whitespace and comments, then walks the root element. element()
 * keeps a stack of open tag names, viewed inside the text, so nesting depth is bounded by
 * depthLimit and not by the call stack. Every scanning method reads and advances the shared
 * position and returns false at the first fault, after which position means nothing. The
 * attribute-name list is reused for each start tag.
 */
#include "framework/processor/WellFormedXml.h"

#include <algorithm>
#include <vector>

namespace kalvo
{
namespace
{
// Far above what this system writes on one element (six on the saved state's root). JUCE
// looks each attribute up among those before it when it writes or sets one, and the state
// restore checks each node's names for repeats: an element with many thousands would
// make a load and every later save take minutes.
constexpr size_t maximumAttributes = 64;

// position only moves forward and is never reset, so a second check() call on one instance scans
// on from where the first one stopped.
class WellFormedness
{
public:
    WellFormedness (std::string_view textToCheck, int maximumDepth) : text (textToCheck), depthLimit (maximumDepth) {}

    bool check()
    {
        // Whitespace is allowed before the declaration as well as before the root.
        skipSpace();
        // The declaration is skipped unread up to its first "?>", and fails when that is missing.
        // Any other "<?" instruction reaches startTag, where '?' is no name start and the text
        // fails.
        if (startsWith ("<?xml") && ! skipPast ("?>"))
            return false;
        if (! skipMisc() || ! element())
            return false;
        // Only comments and whitespace may follow the root. Any other trailing byte, such as a
        // second root element, leaves position short of the end.
        return skipMisc() && position == text.size();
    }

private:
    std::string_view text;
    int depthLimit;
    size_t position = 0;
    std::vector<std::string_view> attributeNames;

    // A token that would run past the end of text compares unequal, because compare limits the
    // length it reads.
    bool startsWith (std::string_view token) const { return text.compare (position, token.size(), token) == 0; }
    // Returns '\0' past the end, so one comparison catches both the end and an embedded NUL byte,
    // and callers fail on either.
    char peek() const { return position < text.size() ? text[position] : '\0'; }

    static bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // Only ASCII letters, '_' and ':' start a name, so any byte of a multi-byte UTF-8 character
    // ends a name or refuses it.
    static bool isNameStart (char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; }
    static bool isNameChar (char c) { return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

    bool skipSpace()
    {
        const auto start = position;
        while (position < text.size() && isSpace (text[position]))
            ++position;
        // Reports whether any whitespace was consumed. startTag needs this to demand a blank
        // before each attribute.
        return position > start;
    }

    // Moves past the first terminator at or after position and leaves position unchanged when
    // there is none. Nothing in between is inspected, so a comment may hold "--" and a CDATA
    // section may hold anything.
    bool skipPast (std::string_view terminator)
    {
        const auto end = text.find (terminator, position);
        if (end == std::string_view::npos)
            return false;
        position = end + terminator.size();
        return true;
    }

    // Whitespace and comments, as allowed around the root element.
    bool skipMisc()
    {
        for (;;)
        {
            skipSpace();
            if (! startsWith ("<!--"))
                return true;
            // Searching starts after the four opening characters, so "<!-->" is not taken as a
            // closed comment.
            position += 4;
            if (! skipPast ("-->"))
                return false;
        }
    }

    // Reads one start character and any following name characters. result is a view into text and
    // is valid only while the caller's text lives.
    bool name (std::string_view& result)
    {
        const auto start = position;
        if (! isNameStart (peek()))
            return false;
        while (isNameChar (peek()))
            ++position;
        result = text.substr (start, position - start);
        return true;
    }

    // Called at "&#" or "&#x"; only a lowercase x means hex, so "&#X41;" fails. At most seven
    // digits are read, which keeps code below 16^7 with no overflow; an eighth digit stops the
    // loop and then fails the ';' test. Examples: "&#x41;" gives 65 and passes, "&#0;" gives 0 and
    // fails, and "&#xD800;" falls in the surrogate range and fails.
    bool characterReference()
    {
        const bool hex = startsWith ("&#x");
        position += hex ? 3 : 2;
        long code = 0;
        int digits = 0;
        for (;; ++digits, ++position)
        {
            const char c = peek();
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0 || digits == 7)
                break;
            code = code * (hex ? 16 : 10) + digit;
        }
        if (digits == 0 || peek() != ';')
            return false;
        ++position;
        // Accepts only Unicode scalar values above zero: at most 0x10FFFF and outside the
        // surrogates 0xD800 to 0xDFFF.
        return code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    }

    bool reference()
    {
        if (startsWith ("&#"))
            return characterReference();
        // Only the five predefined entities pass. Any other "&name;" or a bare '&' fails the text.
        for (const std::string_view named : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
            if (startsWith (named))
            {
                position += named.size();
                return true;
            }
        return false;
    }

    // Either quote may open the value, and it ends at the same quote, so the other quote may
    // appear inside. A raw '<' or the end of text fails it, and each '&' must begin a valid
    // reference.
    bool quotedValue()
    {
        const char quote = peek();
        if (quote != '"' && quote != '\'')
            return false;
        ++position;
        for (;;)
        {
            const char c = peek();
            if (c == quote)
            {
                ++position;
                return true;
            }
            if (c == '\0' || c == '<')
                return false;
            if (c != '&')
                ++position;
            else if (! reference())
                return false;
        }
    }

    // A start tag from its '<'; sets isEmpty for "/>".
    bool startTag (std::string_view& tagName, bool& isEmpty)
    {
        ++position;
        if (! name (tagName))
            return false;
        // Reset for each tag, so repeated names are looked for within one element only.
        attributeNames.clear();
        for (;;)
        {
            const bool spaced = skipSpace();
            if (startsWith ("/>") || startsWith (">"))
            {
                isEmpty = startsWith ("/>");
                position += isEmpty ? 2 : 1;
                break;
            }
            std::string_view attribute;
            // An attribute with no blank before it fails, for example <a b='1'c='2'> or <ab='1'>
            // read as a name followed by '='.
            if (! spaced || ! name (attribute))
                return false;
            skipSpace();
            if (peek() != '=')
                return false;
            ++position;
            skipSpace();
            // The 65th attribute is refused before it is stored, so the sort below never handles
            // more than maximumAttributes names.
            if (! quotedValue() || attributeNames.size() == maximumAttributes)
                return false;
            attributeNames.push_back (attribute);
        }
        // Sorting and then comparing neighbours finds a repeated name, case-sensitively: a="1"
        // A="2" passes, while a="1" a="2" fails.
        std::sort (attributeNames.begin(), attributeNames.end());
        return std::adjacent_find (attributeNames.begin(), attributeNames.end()) == attributeNames.end();
    }

    // Called at "</". The name must equal the innermost open name exactly, and only whitespace may
    // come before '>'.
    bool endTag (std::string_view expected)
    {
        position += 2;
        std::string_view tagName;
        if (! name (tagName) || tagName != expected)
            return false;
        skipSpace();
        if (peek() != '>')
            return false;
        ++position;
        return true;
    }

    // A start tag, pushed unless empty; false when malformed or too deep.
    bool openElement (std::vector<std::string_view>& open)
    {
        std::string_view tagName;
        bool isEmpty = false;
        if (! startTag (tagName, isEmpty))
            return false;
        if (! isEmpty)
            open.push_back (tagName);
        // Depth counts open elements including the root, and an empty tag is not pushed. With
        // maximumDepth 1, <a><b/></a> passes and <a><b></b></a> fails; with 0, only a lone <a/>
        // passes.
        return (int) open.size() <= depthLimit;
    }

    // The root element and everything in it, with an explicit stack instead of recursion.
    bool element()
    {
        // Holds the names of the elements open from the root inward. The loop ends when the root's
        // end tag pops the last one.
        std::vector<std::string_view> open;
        if (! openElement (open))
            return false;
        while (! open.empty())
        {
            const char c = peek();
            // The text ran out, or a NUL byte was met, while elements were still open.
            if (c == '\0')
                return false;
            // Outside markup only references are checked. Any other byte except '<' is passed over
            // one at a time, so a raw '>' or a non-ASCII byte is allowed in text.
            if (c == '&')
            {
                if (! reference())
                    return false;
            }
            else if (c != '<')
                ++position;
            else if (startsWith ("<!--"))
            {
                position += 4;
                if (! skipPast ("-->"))
                    return false;
            }
            else if (startsWith ("<![CDATA["))
            {
                // CDATA contents are skipped unread up to the first "]]>".
                position += 9;
                if (! skipPast ("]]>"))
                    return false;
            }
            else if (startsWith ("</"))
            {
                // Each end tag must close the innermost open element, so <a><b></a> fails here.
                if (! endTag (open.back()))
                    return false;
                open.pop_back();
            }
            else if (! openElement (open))
                return false;
        }
        return true;
    }
};
} // namespace

// Each call builds a fresh scanner, so calls share no state.
bool isWellFormedXml (std::string_view text, int maximumDepth)
{
    return WellFormedness (text, maximumDepth).check();
}

} // namespace kalvo

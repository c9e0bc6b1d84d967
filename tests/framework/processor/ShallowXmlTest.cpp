/*
 * Table-driven test of parseShallowXml with a depth limit of 8; each case gives a text and says
 * whether a non-null element must come back. Accepted cases cover a prologue, comments, CDATA,
 * references, whitespace, and documents exactly at the depth and attribute limits. Refused cases
 * cover excess depth or attributes, document types and entity declarations, misplaced
 * instructions, mismatched or stray tags, trailing content, bad references, unquoted or malformed
 * attributes, and truncated input. Helpers build deep or attribute-heavy elements without spelling
 * them out.
 */
#include "framework/processor/ShallowXml.h"

#include "tests/framework/presets/CaseName.h"

#include <gtest/gtest.h>

namespace
{
// Puts all opening tags before all closing tags, so depth 3 with "<A>" gives
// <A><A><A></A></A></A>; an empty close string leaves every tag unclosed.
juce::String nested (const char* open, const char* close, int depth)
{
    return juce::String::repeatedString (open, depth) + juce::String::repeatedString (close, depth);
}

// Builds one empty element with count distinct attributes, a0 up to a(count-1), each set to "1",
// for the cases at and just past the 64-attribute limit.
juce::String withAttributes (int count)
{
    juce::String element ("<A");
    for (int i = 0; i < count; ++i)
        element << " a" << i << "=\"1\"";
    return element + "/>";
}

struct XmlCase
{
    const char* name;
    juce::String text;
    bool parses;
};

class ShallowXmlCases : public ::testing::TestWithParam<XmlCase> {};

TEST_P (ShallowXmlCases, ParsesOnlyShallowWellFormedDocuments)
{
    const auto& c = GetParam();
    // The second argument is the depth limit the nesting cases are measured against: 8 levels
    // parse and 9 do not.
    const auto xml = kalvo::parseShallowXml (c.text, 8);
    EXPECT_EQ (xml != nullptr, c.parses) << c.name << ": " << c.text.substring (0, 80);
}

// One test runs per case; the hundred-thousand-level cases check that very deep input, closed or
// not, is refused rather than parsed.
INSTANTIATE_TEST_SUITE_P (
    Documents, ShallowXmlCases,
    ::testing::Values (
        XmlCase { "flat preset", "<?xml version=\"1.0\"?><SNAPSHOT a=\"1\"><PARAM id=\"x\" value=\"1\"/></SNAPSHOT>", true },
        XmlCase { "comments and CDATA", "<A><!-- <B><B><B> --><![CDATA[<C><C>]]><B/></A>", true },
        XmlCase { "quoted angle brackets", "<A x=\"&lt;b&gt;\" y='>'><B/></A>", true },
        XmlCase { "references and text", "<A x=\"&#10;&#x20AC;&quot;&apos;&amp;\">a &lt; b<B/>c</A>", true },
        XmlCase { "spaces around the root and in tags", " \r\n<A  x = '1'\t><B\n/></A >\n<!-- end -->\n", true },
        XmlCase { "saved state", "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <K u=\"1.25\" v=\"1\"><PARAM id=\"p24\" value=\"-nan\"/><PCRAM id=\"p24\"/></K>", true },
        XmlCase { "exactly the depth limit", nested ("<A>", "</A>", 8), true },
        XmlCase { "one level too deep", nested ("<A>", "</A>", 9), false },
        XmlCase { "a hundred thousand levels", nested ("<A>", "</A>", 100000), false },
        XmlCase { "unclosed tags a hundred thousand deep", nested ("<A>", "", 100000), false },
        XmlCase { "depth hidden behind a broken tag", "<A x=1 " + nested ("<B>", "</B>", 20), false },
        XmlCase { "document type with entities",
                  "<!DOCTYPE A [<!ENTITY e \"&e;&e;\">]><A>&e;</A>", false },
        XmlCase { "declaration inside an element", "<A><!ENTITY e \"x\"></A>", false },
        XmlCase { "instruction before text inside an element", "<A><B/><?p?>x</A>", false },
        XmlCase { "instruction inside an element", "<A><?p?><B/></A>", false },
        XmlCase { "broken tag that JUCE reads as text", "<A><B x=\"1\"/<?xml v=\"1\"?>C y=\"2\"/></A>", false },
        XmlCase { "exactly the attribute limit", withAttributes (64), true },
        XmlCase { "one attribute too many", withAttributes (65), false },
        XmlCase { "attribute written twice", "<A><B value=\"1\" value=\"nan\"/></A>", false },
        XmlCase { "end tag of another element", "<A><B></C></A>", false },
        XmlCase { "end tag without a start", "<A/></A>", false },
        XmlCase { "text after the root", "<A/>trailing", false },
        XmlCase { "second root", "<A/><A/>", false },
        XmlCase { "CDATA in place of the root", "<![CDATA[x]]>", false },
        XmlCase { "unknown entity", "<A>&e;</A>", false },
        XmlCase { "reference to character zero", "<A x=\"&#0;\"/>", false },
        XmlCase { "reference beyond Unicode", "<A>&#x110000;</A>", false },
        XmlCase { "unquoted value", "<A x=1/>", false },
        XmlCase { "angle bracket inside a value", "<A x=\"<\"/>", false },
        XmlCase { "attributes without a space", "<A x=\"1\"y=\"2\"/>", false },
        XmlCase { "unterminated comment", "<A><!-- never closed", false },
        XmlCase { "unterminated tag", "<A x=\"1", false },
        XmlCase { "not XML", "just some words", false },
        XmlCase { "empty text", "", false }),
    CaseName());
} // namespace

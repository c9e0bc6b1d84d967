#include "framework/processor/ShallowXml.h"

#include "tests/framework/presets/CaseName.h"

#include <gtest/gtest.h>

namespace
{
juce::String nested (const char* open, const char* close, int depth)
{
    return juce::String::repeatedString (open, depth) + juce::String::repeatedString (close, depth);
}

struct XmlCase
{
    const char* name;
    juce::String text;
    bool parses;
};

class ShallowXmlCases : public ::testing::TestWithParam<XmlCase> {};

TEST_P (ShallowXmlCases, ParsesOnlyShallowDocumentsWithoutDeclarations)
{
    const auto& c = GetParam();
    const auto xml = kalvo::parseShallowXml (c.text, 8);
    EXPECT_EQ (xml != nullptr, c.parses) << c.name << ": " << c.text.substring (0, 80);
}

INSTANTIATE_TEST_SUITE_P (
    Documents, ShallowXmlCases,
    ::testing::Values (
        XmlCase { "flat preset", "<?xml version=\"1.0\"?><SNAPSHOT a=\"1\"><PARAM id=\"x\" value=\"1\"/></SNAPSHOT>", true },
        XmlCase { "comments and CDATA", "<A><!-- <B><B><B> --><![CDATA[<C><C>]]><B/></A>", true },
        XmlCase { "quoted angle brackets", "<A x=\"&lt;b&gt;\" y='>'><B/></A>", true },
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
        XmlCase { "unterminated comment", "<A><!-- never closed", false },
        XmlCase { "unterminated tag", "<A x=\"1", false },
        XmlCase { "not XML", "just some words", false },
        XmlCase { "empty text", "", false }),
    CaseName());
} // namespace

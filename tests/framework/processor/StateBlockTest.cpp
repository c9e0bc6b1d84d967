/*
 * Checks readStateBlock, which turns a host state block into an XML element or returns null, here
 * with a depth limit of 4. Valid blocks are built with JUCE's copyXmlToBinary. Invalid blocks are
 * written header and text by hand, so the length field and the bytes can take any value; they
 * cover bad headers, cut or malformed UTF-8, an instruction followed by text, and nesting past the
 * limit.
 */
#include "framework/processor/StateBlock.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock hostBlock (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xmlText), block);
    return block;
}

juce::MemoryBlock withRawText (const std::string& text, juce::uint32 declaredLength)
{
    juce::MemoryOutputStream out;
    // The first word is the one the wrong-magic case corrupts; the second is the declared text
    // length, set freely so that it can disagree with the text that follows.
    out.writeInt (0x21324356);
    out.writeInt ((int) declaredLength);
    out.write (text.data(), text.size());
    return out.getMemoryBlock();
}

std::unique_ptr<juce::XmlElement> read (const juce::MemoryBlock& block)
{
    return kalvo::readStateBlock (block.getData(), (int) block.getSize(), 4);
}

TEST (StateBlock, ReadsWhatTheHostLayoutHoldsIncludingNonAsciiText)
{
    const auto xml = read (hostBlock (juce::String::fromUTF8 ("<S name=\"Br\xc3\xbc" "cke \xe2\x82\xac\"><A><B><C/></B></A></S>")));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("name"), juce::String::fromUTF8 ("Br\xc3\xbc" "cke \xe2\x82\xac"));
    EXPECT_NE (xml->getChildByName ("A"), nullptr);
}

TEST (StateBlock, RefusesBlocksThatAreNotWellFormedText)
{
    const std::string good = "<S><A/></S>";
    struct Case { const char* name; juce::MemoryBlock block; };
    const Case cases[] = {
        { "empty", {} },
        { "header only", withRawText ("", 0) },
        { "wrong magic", [&] { auto b = withRawText (good, 11); static_cast<char*> (b.getData())[0] ^= 1; return b; }() },
        { "zero length", withRawText (good, 0) },
        { "character cut off by the end", withRawText ("<S></\xF0", 6) },
        { "character cut off by the length", withRawText ("<S/>\xE2\x82\xAC", 6) },
        { "lone continuation byte", withRawText ("<S a=\"\x80\"/>", 10) },
        { "instruction that text follows", withRawText ("<S><?p?>x</S>", 13) },
        { "nested deeper than allowed", hostBlock ("<S><A><B><C><D><E/></D></C></B></A></S>") },
    };
    for (const auto& c : cases)
        EXPECT_EQ (read (c.block), nullptr) << c.name;
}

TEST (StateBlock, LengthFieldBeyondTheBlockReadsOnlyTheBlock)
{
    const std::string text = "<S><A/></S>";
    // A declared length of 0xffffffff, far beyond the 11 bytes of text, must still yield just the
    // text the block holds.
    const auto xml = read (withRawText (text, 0xffffffffu));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("S"));
}
} // namespace

/*
 * Reads a host state block. It checks the magic header, caps the declared text length at the bytes
 * actually present, rejects invalid UTF-8, and passes the text to parseShallowXml.
 */
#include "framework/processor/StateBlock.h"

#include "framework/processor/ShallowXml.h"

namespace kalvo
{
namespace
{
// The block's header: this magic number, then the text's length in bytes.
constexpr juce::uint32 xmlBlockMagic = 0x21324356;
constexpr int headerBytes = 8;
} // namespace

std::unique_ptr<juce::XmlElement> readStateBlock (const void* data, int sizeInBytes, int maximumDepth)
{
    // A block of headerBytes or fewer has no room for any text.
    if (data == nullptr || sizeInBytes <= headerBytes || juce::ByteOrder::littleEndianInt (data) != xmlBlockMagic)
        return nullptr;

    const auto declaredLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    // A 100-byte block declaring 1000 bytes reads only 92; a declared length of 0 is rejected
    // below.
    const auto length = (int) juce::jmin ((juce::uint32) (sizeInBytes - headerBytes), declaredLength);
    const auto* text = static_cast<const char*> (data) + headerBytes;
    if (length <= 0 || ! juce::CharPointer_UTF8::isValidString (text, length))
        return nullptr;

    return parseShallowXml (juce::String::fromUTF8 (text, length), maximumDepth);
}

} // namespace kalvo

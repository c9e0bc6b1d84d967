/*
 * Reads and writes preset files as XML. Reading takes a size-bounded text, parses it with a depth
 * limit, and copies each PARAM child that has a non-empty id and a strictly decimal, finite value
 * into a fresh snapshot tree. The description attribute of the root is carried along, and other
 * children are ignored. Writing refuses a path that exists but is not a regular file, serialises
 * the snapshot tree to XML text, and replaces the file with it in one step.
 */
#include "framework/presets/PresetFile.h"

#include "framework/presets/BoundedTextFile.h"
#include "framework/presets/WholeFileWrite.h"
#include "framework/processor/ShallowXml.h"
#include "framework/processor/StateIdentifiers.h"

#include <cmath>

namespace kalvo
{
namespace
{
// A full preset of a few hundred parameters takes some tens of kilobytes.
constexpr juce::int64 maximumPresetBytes = 1 << 20;

// A preset is a root with one level of PARAM elements; a little slack for future forms.
constexpr int maximumPresetDepth = 8;

// Accepts an optional sign, digits with an optional fraction containing at least one digit, and an
// optional exponent with at least one digit, then nothing more. "-1.5e3", ".5" and "5." pass; ".",
// "1e", "0x10" and "inf" fail.
bool isDecimalNumber (const juce::String& text)
{
    auto p = text.getCharPointer();
    const auto digits = [&p]
    {
        int count = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            ++count;
        return count;
    };
    if (*p == '+' || *p == '-')
        ++p;
    int mantissaDigits = digits();
    if (*p == '.')
    {
        ++p;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0)
        return false;
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (digits() == 0)
            return false;
    }
    // Anything left after the number, such as "1.5dB", rejects the whole text.
    return p.isEmpty();
}

std::optional<double> realNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (! isDecimalNumber (trimmed))
        return std::nullopt;
    const double value = trimmed.getDoubleValue();
    // Valid syntax alone can still yield a non-finite double, and such a value is refused rather
    // than stored.
    if (! std::isfinite (value))
        return std::nullopt;
    return value;
}
} // namespace

std::optional<PresetFileContent> readPresetFile (const juce::File& file)
{
    const auto text = readBoundedTextFile (file, maximumPresetBytes);
    if (! text)
        return std::nullopt;
    const auto xml = parseShallowXml (*text, maximumPresetDepth);
    if (xml == nullptr)
        return std::nullopt;

    PresetFileContent content { juce::ValueTree (ids::snapshotType), xml->getStringAttribute ("description") };
    for (const auto* element : xml->getChildWithTagNameIterator (ids::paramType.toString()))
    {
        const auto id = element->getStringAttribute (ids::idProperty);
        const auto value = realNumber (element->getStringAttribute (ids::valueProperty));
        // Entries with an empty id or an unreadable value are dropped silently, so the rest of the
        // preset still loads.
        if (id.isNotEmpty() && value)
            content.snapshot.appendChild (juce::ValueTree (ids::paramType, { { ids::idProperty, id }, { ids::valueProperty, *value } }), nullptr);
    }
    return content;
}

bool writePresetFile (const juce::File& file, const juce::ValueTree& snapshot)
{
    // A missing file is allowed and gets created, but an existing folder or device at the path is
    // refused.
    if (file.exists() && ! isRegularFile (file))
        return false;
    const auto xml = snapshot.createXml();
    if (xml == nullptr)
        return false;
    juce::MemoryOutputStream text;
    xml->writeTo (text, juce::XmlElement::TextFormat());
    return replaceWithWholeContent (file, text.getMemoryBlock());
}

} // namespace kalvo

#include "TextRules.h"

#include <cmath>

namespace kalvo
{
namespace
{
juce::String withDecimals (float value, int decimals) { return juce::String (value, decimals); }

juce::String wholeNumber (float value) { return juce::String (juce::roundToInt (value)); }

// Two decimals below 10 units, one below 100, whole numbers from there.
juce::String withUnit (float value, const char* unit)
{
    if (value >= 100.0f)
        return wholeNumber (value) + unit;
    return withDecimals (value, value >= 10.0f ? 1 : 2) + unit;
}

// JUCE reads an exponent's digits into an int, which overflows from the tenth digit on (and then
// reads a wrong number); nine nines lie as far beyond any float, towards infinity or zero alike.
// The number's own exponent follows its digits, so it is the first "e" of the text.
juce::String withReadableExponent (const juce::String& number)
{
    const auto mark = number.indexOfAnyOf ("eE");
    if (mark < 0)
        return number;
    auto first = mark + 1;
    if (number[first] == '-' || number[first] == '+')
        ++first;
    while (number[first] == '0')
        ++first;
    auto end = first;
    while (juce::CharacterFunctions::isDigit (number[end]))
        ++end;
    return end - first > 9 ? number.substring (0, first) + "999999999" + number.substring (end) : number;
}

// The characters a typed number may consist of, in their order, with "," read as ".".
juce::String numericCharacters (const juce::String& text)
{
    return withReadableExponent (text.retainCharacters ("0123456789.,-+eE").replaceCharacter (',', '.'));
}
}

juce::String formatDecibels (float value, bool withPlus)
{
    const auto shown = std::abs (value) < 0.05f ? 0.0f : value;
    // JUCE's zero-decimals form would print the shortest text instead, so large values are rounded here.
    const auto number = std::abs (shown) < 100.0f ? withDecimals (shown, 1) : wholeNumber (shown);
    return (withPlus && shown > 0.0f ? "+" : "") + number + " dB";
}

juce::String formatFrequency (float hertz)
{
    if (hertz >= 10000.0f)
        return withDecimals (hertz / 1000.0f, 1) + " kHz";
    if (hertz >= 1000.0f)
        return withDecimals (hertz / 1000.0f, 2) + " kHz";
    return withUnit (hertz, " Hz");
}

juce::String formatTime (float milliseconds)
{
    if (milliseconds >= 1000.0f)
        return withDecimals (milliseconds / 1000.0f, 2) + " s";
    return withUnit (milliseconds, " ms");
}

juce::String formatPercent (float value) { return wholeNumber (value) + "%"; }

juce::String formatRatio (float ratio)
{
    const juce::String suffix (" : 1");
    if (ratio >= 99.5f)
        return juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x9e")) + suffix;

    const auto nearWhole = std::abs (ratio - std::round (ratio)) < 0.05f;
    return (nearWhole || ratio >= 10.0f ? wholeNumber (ratio) : withDecimals (ratio, 1)) + suffix;
}

float parseNumber (const juce::String& text)
{
    return numericCharacters (text.trim()).getFloatValue();
}

float parseFrequency (const juce::String& text)
{
    const auto lower = text.toLowerCase();
    const auto hertz = parseNumber (lower);
    return lower.containsChar ('k') ? hertz * 1000.0f : hertz;
}

float parseTime (const juce::String& text)
{
    const auto lower = text.toLowerCase().trim();
    const auto milliseconds = numericCharacters (lower).getFloatValue();
    const auto inSeconds = lower.endsWithChar ('s') && ! lower.endsWith ("ms");
    return inSeconds ? milliseconds * 1000.0f : milliseconds;
}
}

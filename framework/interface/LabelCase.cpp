/*
 * Lower-cases text word by word, splitting only at single space characters. A word keeps its case
 * when it is one of six unit spellings, or when its ASCII letters number one to four and are all
 * capitals; other characters are ignored in that count.
 */
#include "framework/interface/LabelCase.h"

namespace kalvo
{
namespace
{
bool isAsciiLetter (juce::juce_wchar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isAcronym (const juce::String& word)
{
    int letters = 0;
    for (const auto c : word)
    {
        if (! isAsciiLetter (c))
            continue;
        if (c >= 'a' && c <= 'z')
            return false;
        ++letters;
    }
    // For example "EQ2" stays (two capitals), "ABCDE" becomes "abcde", and "123" is lowered
    // because it has no letters.
    return letters > 0 && letters <= 4;
}

bool isUnit (const juce::String& word)
{
    static const juce::StringArray units { "dB", "Hz", "kHz", "dBTP", "LUFS", "LU" };
    return units.contains (word);
}

void appendLabelWord (juce::String& label, const juce::String& word)
{
    label << (isAcronym (word) || isUnit (word) ? word : word.toLowerCase());
}
}

juce::String toLabelCase (const juce::String& text)
{
    juce::String label, word;
    for (const auto c : text)
    {
        // Each space closes the current word and is copied through, so runs of spaces are kept and
        // the empty words between them append nothing.
        if (c == ' ')
        {
            appendLabelWord (label, word);
            label << ' ';
            word.clear();
        }
        else
        {
            word << juce::String::charToString (c);
        }
    }
    appendLabelWord (label, word);
    return label;
}
}

#include "equalizer/editor/BandClipboard.h"

#include "equalizer/editor/ParameterEdits.h"
#include "framework/interface/ValidUtf8.h"

#include <array>
#include <cmath>

namespace quirn
{
namespace
{
const juce::String bandTextTag ("KalvoQuirnBand1");

struct ClipboardKey
{
    const char* key;
    float fallback;
};

// The settings in the order they travel, with the values a text without them gets.
constexpr std::array<ClipboardKey, 13> clipboardKeys { { { "type", 0.0f }, { "freq", 1000.0f }, { "gain", 0.0f },
                                                         { "q", 1.0f }, { "slope", 1.0f }, { "bslope", 0.0f },
                                                         { "stereo", 0.0f }, { "dyn", 0.0f }, { "thr", -30.0f },
                                                         { "ratio", 1.0f }, { "dmode", 0.0f }, { "att", 0.0f },
                                                         { "rel", 0.0f } } };

std::array<juce::RangedAudioParameter*, 13> clipboardParameters (const BandParameters& b)
{
    return { b.type, b.freq, b.gain, b.q, b.slope, b.bslope, b.stereo, b.dyn, b.thr, b.ratio, b.dmode, b.att, b.rel };
}
}

bool isBandText (const juce::String& text)
{
    // Bytes that are no UTF-8 would lead the value search past the end of the text.
    return text.startsWith (bandTextTag) && kalvo::isValidUtf8 (text);
}

juce::String makeBandText (const BandParameters& band)
{
    auto text = bandTextTag;
    const auto parameters = clipboardParameters (band);
    for (size_t i = 0; i < clipboardKeys.size(); ++i)
    {
        // A choice's real value is its index.
        const auto value = parameters[i]->convertFrom0to1 (parameters[i]->getValue());
        text << " " << clipboardKeys[i].key << "=" << juce::String (value, 4);
    }
    return text;
}

float readClipboardValue (const juce::String& text, const char* key, float fallback)
{
    // The leading blank keeps "slope" from matching inside "bslope".
    const auto marker = " " + juce::String (key) + "=";
    const auto start = text.indexOf (marker);
    if (start < 0)
        return fallback;
    const auto value = text.substring (start + marker.length()).upToFirstOccurrenceOf (" ", false, false).getFloatValue();
    // getFloatValue reads "nan" as NaN; like any other text that is no number it counts as 0.
    return std::isnan (value) ? 0.0f : value;
}

void applyBandText (const juce::String& text, const BandParameters& band)
{
    const auto parameters = clipboardParameters (band);
    for (size_t i = 0; i < clipboardKeys.size(); ++i)
    {
        auto value = readClipboardValue (text, clipboardKeys[i].key, clipboardKeys[i].fallback);
        if (i == 0)
            value = juce::jlimit (0.0f, 7.0f, std::round (value));
        setClampedValue (*parameters[i], value);
    }
    setRealValue (*band.byp, 0.0f);
    setRealValue (*band.on, 1.0f);
}
}

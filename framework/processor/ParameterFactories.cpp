/*
 * Builds the processor's float parameters. Each public factory pairs a range with a formatter and
 * a parser from TextRules and passes them to makeFloat, which wraps them into AudioParameterFloat
 * attributes under parameter ID version 1. Frequencies use logRange, while decibels and
 * percentages use linear ranges.
 */
#include "ParameterFactories.h"

#include "TextRules.h"

#include <cmath>

namespace kalvo::params
{
namespace
{
using ValueToText = std::function<juce::String (float)>;
using TextToValue = std::function<float (const juce::String&)>;

// The attributes' value-to-text callback also receives a maximum length, which is ignored, so
// every caller only has to supply a one-argument formatter.
std::unique_ptr<juce::AudioParameterFloat> makeFloat (const juce::String& id, const juce::String& name,
                                                      juce::NormalisableRange<float> range, float defaultValue,
                                                      ValueToText toText, TextToValue fromText)
{
    auto attributes = juce::AudioParameterFloatAttributes()
                          .withStringFromValueFunction ([toText = std::move (toText)] (float value, int) { return toText (value); })
                          .withValueFromStringFunction (std::move (fromText));
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, range, defaultValue, attributes);
}
}

juce::NormalisableRange<float> logRange (float min, float max)
{
    // Both ends must be positive and ordered, because the mappings divide by start and take
    // logarithms of end / start and value / start.
    jassert (min > 0.0f && max > min);
    // For logRange (20, 20000), proportion 0.5 maps to 20 * 1000^0.5 ≈ 632.5, and 632.5 maps back
    // to log (31.62) / log (1000) = 0.5. The third lambda only clamps, so values are never snapped
    // to steps.
    return { min, max,
             [] (float start, float end, float proportion) { return start * std::pow (end / start, proportion); },
             // In double: a single-precision logarithm is off by enough that a value read back from
             // its normalised form lands a few steps away, and every reload of a session moves it again.
             [] (float start, float end, float value)
             {
                 // Clamping first keeps a value outside the range from giving a proportion outside
                 // 0..1, or the logarithm of a non-positive ratio.
                 const auto clamped = (double) juce::jlimit (start, end, value);
                 return (float) (std::log (clamped / start) / std::log ((double) end / start));
             },
             [] (float start, float end, float value) { return juce::jlimit (start, end, value); } };
}

std::unique_ptr<juce::AudioParameterFloat> decibels (const juce::String& id, const juce::String& name,
                                                     float min, float max, float defaultValue, float interval)
{
    // The plus sign is requested, so a gain of 3 reads "+3.0 dB". Any unit text typed after the
    // number is dropped by parseNumber.
    return makeFloat (id, name, { min, max, interval }, defaultValue,
                      [] (float value) { return formatDecibels (value, true); }, parseNumber);
}

std::unique_ptr<juce::AudioParameterFloat> frequency (const juce::String& id, const juce::String& name,
                                                      float min, float max, float defaultValue)
{
    // A typed "k" makes parseFrequency scale by 1000, so "1.5k" is read as 1500 Hz.
    return makeFloat (id, name, logRange (min, max), defaultValue, formatFrequency, parseFrequency);
}

std::unique_ptr<juce::AudioParameterFloat> percent (const juce::String& id, const juce::String& name,
                                                    float min, float max, float defaultValue)
{
    return makeFloat (id, name, { min, max }, defaultValue, formatPercent, parseNumber);
}
}

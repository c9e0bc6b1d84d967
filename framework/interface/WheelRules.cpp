/*
 * Builds wheel rules, which are functions mapping a value, a direction and a fine flag to the next
 * value. linear snaps to a fixed grid, list walks through sorted stops, and time chooses its grid
 * size from a table of bands. defaultFor chooses among these by the parameter's class and by the
 * unit at the end of its text at the normalised midpoint. Choice, int and bool parameters always
 * step by one. dB, %, ms/s and ratio texts get their own rules, and anything else gets an empty
 * function. Times may be stored in seconds or milliseconds, so storesSeconds compares the shown
 * number with the stored midpoint to tell which.
 */
#include "framework/interface/WheelRules.h"

#include <algorithm>
#include <cmath>

namespace kalvo::wheel
{
namespace
{
float stepOnGrid (float value, int direction, float step)
{
    // The 0.001 tolerance treats a value on or just below a grid point as on it: with step 1, 2.3
    // goes up to 3, while 3.0 and 2.9995 both go up to 4.
    if (direction > 0)
        return (std::floor (value / step + 0.001f) + 1.0f) * step;
    // Mirrors the upward case: with step 1, 2.3 goes down to 2 and 3.0 goes down to 2.
    return (std::ceil (value / step - 0.001f) - 1.0f) * step;
}

float timeStepFor (float value)
{
    struct Band
    {
        float below, step;
    };
    static constexpr Band bands[] { { 0.1f, 0.01f }, { 1.0f, 0.1f },     { 5.0f, 0.5f },     { 20.0f, 1.0f },
                                    { 50.0f, 2.0f }, { 100.0f, 5.0f },   { 200.0f, 10.0f },  { 500.0f, 20.0f },
                                    { 1000.0f, 50.0f }, { 2000.0f, 100.0f }, { 5000.0f, 200.0f } };
    // The first band whose bound exceeds the value gives the step: 100 gives 10, 99.99 gives 5,
    // and 5000 or more gives 500.
    for (const auto& band : bands)
        if (value < band.below)
            return band.step;
    return 500.0f;
}

float stepTime (float milliseconds, int direction, bool fine)
{
    // Nudged so that leaving a band boundary downwards takes the finer step (100 -> 95, but 100 -> 110).
    const auto probe = milliseconds * (direction > 0 ? 1.0001f : 0.9999f);
    return stepOnGrid (milliseconds, direction, timeStepFor (probe) * (fine ? 0.2f : 1.0f));
}

bool isSteppedKind (juce::RangedAudioParameter& parameter)
{
    return dynamic_cast<juce::AudioParameterChoice*> (&parameter) != nullptr
           || dynamic_cast<juce::AudioParameterInt*> (&parameter) != nullptr
           || dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr;
}

/** True when a parameter whose text reads in ms or s actually stores seconds. */
bool storesSeconds (const juce::NormalisableRange<float>& range, const juce::String& text, float unitScale)
{
    const auto mid = range.convertFrom0to1 (0.5f);
    const auto shown = text.retainCharacters ("0123456789.").getFloatValue();
    // The shown number times unitScale should be about 1000 times the stored midpoint, within 5 %.
    // For example, a midpoint of 1.0 shown as "1000 ms" gives 1000, so the parameter stores
    // seconds; a midpoint of 1000 shown the same way gives 1, so it does not.
    return mid > 0.0f && std::abs (unitScale * shown / mid - 1000.0f) < 50.0f;
}
}

Rule linear (float step)
{
    // The grid is anchored at zero, so a value off the grid snaps to the next grid point instead
    // of moving a whole step.
    return [step] (float value, int direction, bool fine) { return stepOnGrid (value, direction, fine ? step * 0.2f : step); };
}

Rule list (std::vector<float> values)
{
    return [values = std::move (values)] (float value, int direction, bool) {
        if (values.empty())
            return value;
        // The tolerance is 0.1 % of the value's size, and at least 0.001, so a value slightly off
        // a stop still counts as that stop.
        const auto tolerance = std::max (std::abs (value), 1.0f) * 0.001f;
        if (direction > 0)
        {
            for (const auto entry : values)
                if (entry > value + tolerance)
                    return entry;
            // Past the end the rule stays on the last entry, and below the start on the first, so
            // the wheel clamps at the list's ends.
            return values.back();
        }
        for (auto it = values.rbegin(); it != values.rend(); ++it)
            if (*it < value - tolerance)
                return *it;
        return values.front();
    };
}

Rule time()
{
    return stepTime;
}

Rule defaultFor (juce::RangedAudioParameter& parameter)
{
    if (isSteppedKind (parameter))
        return linear (1.0f);

    const auto& range = parameter.getNormalisableRange();
    // The unit is read from the text at the normalised midpoint, so the rule depends on how that
    // one value is formatted.
    const auto text = parameter.getText (0.5f, 32).trim();
    const auto span = range.end - range.start;

    // Ranges narrower than 12 dB get half-dB steps; wider ones step by 1 dB.
    if (text.endsWith (" dB"))
        return linear (span < 12.0f ? 0.5f : 1.0f);

    const auto inMilliseconds = text.endsWith (" ms");
    if (inMilliseconds || text.endsWith (" s"))
    {
        // A time stored in seconds is stepped in milliseconds and converted back, so both storage
        // units share the same table.
        if (storesSeconds (range, text, inMilliseconds ? 1.0f : 1000.0f))
            return [] (float seconds, int direction, bool fine) { return stepTime (seconds * 1000.0f, direction, fine) / 1000.0f; };
        return time();
    }

    if (text.endsWith (": 1"))
        return list (ratioWheelSteps (range.end));

    if (text.endsWith ("%"))
        return linear (span < 50.0f ? 1.0f : 5.0f);

    return {};
}

// Keeps the fixed stops up to maximum and appends maximum when it is not already last: maximum 10
// gives 1, 2, 3, 4, 6, 8, 10; maximum 5 gives 1, 2, 3, 4, 5; and maximum 0.5 gives just 0.5.
std::vector<float> ratioWheelSteps (float maximum)
{
    std::vector<float> steps;
    for (const auto entry : { 1.0f, 2.0f, 3.0f, 4.0f, 6.0f, 8.0f, 10.0f, 12.0f, 14.0f, 16.0f, 18.0f, 20.0f, 22.0f, 24.0f })
        if (entry <= maximum + 0.001f)
            steps.push_back (entry);
    if (steps.empty() || std::abs (steps.back() - maximum) > 0.001f)
        steps.push_back (maximum);
    return steps;
}
}

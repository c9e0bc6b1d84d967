#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace kalvo
{
/** One parameter value of a factory preset, in the parameter's real units. */
struct PresetValue
{
    juce::String parameterId;
    float value = 0.0f;
};

/** A preset compiled into the product; parameters it does not list load at their defaults. */
struct FactoryPreset
{
    juce::String name;
    juce::String category;
    std::vector<PresetValue> values;
    juce::String description;
};
}

#include "Snapshot.h"

#include "StateIdentifiers.h"
#include "StateValues.h"

#include <cmath>

namespace kalvo
{
juce::ValueTree makeSnapshot (juce::AudioProcessorValueTreeState& parameters)
{
    juce::ValueTree snapshot (ids::snapshotType);
    for (auto* p : parameters.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (ranged == nullptr || ranged->paramID == ids::bypassId)
            continue;
        juce::ValueTree child (ids::paramType);
        child.setProperty (ids::idProperty, ranged->paramID, nullptr);
        // Automation may have brought a value that is no number: the snapshot holds the default instead.
        const auto value = ranged->getValue();
        const auto stored = ranged->convertFrom0to1 (std::isfinite (value) ? value : ranged->getDefaultValue());
        child.setProperty (ids::valueProperty, (double) stored, nullptr);
        snapshot.appendChild (child, nullptr);
    }
    return snapshot;
}

void applySnapshot (juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& snapshot)
{
    for (const auto& child : snapshot)
    {
        const auto id = child.getProperty (ids::idProperty).toString();
        auto* p = parameters.getParameter (id);
        if (p == nullptr || id == ids::bypassId)
            continue;
        // A damaged file may hold NaN or huge texts: those keep the current value.
        const auto& range = p->getNormalisableRange();
        const auto current = p->convertFrom0to1 (p->getValue());
        const auto v = p->convertTo0to1 (readClampedFloat (child.getProperty (ids::valueProperty), range.start, range.end, current));
        if (! (std::abs (v - p->getValue()) < 1.0e-7f))
        {
            p->beginChangeGesture();
            p->setValueNotifyingHost (v);
            p->endChangeGesture();
        }
    }
}
}

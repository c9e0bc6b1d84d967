/*
 * Converts between the parameter set and a SNAPSHOT ValueTree. makeSnapshot stores each ranged
 * parameter's real value. applySnapshot and writeSnapshotValues share forEachSnapshotChange, which
 * compares each stored value with a current normalised value and calls back only when they differ.
 * The first sets live parameters inside gestures. The second edits the PARAM values of a separate
 * state tree without an undo manager.
 */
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
        // Skipping bypass here, and again in forEachSnapshotChange, means a snapshot neither
        // records nor changes the bypass state.
        if (ranged == nullptr || ranged->paramID == ids::bypassId)
            continue;
        juce::ValueTree child (ids::paramType);
        child.setProperty (ids::idProperty, ranged->paramID, nullptr);
        // Automation may have brought a value that is no number: the snapshot holds the default instead.
        const auto value = ranged->getValue();
        // The normalised value is converted back to the parameter's real units, so the file stays
        // readable if the range's mapping changes.
        const auto stored = ranged->convertFrom0to1 (std::isfinite (value) ? value : ranged->getDefaultValue());
        child.setProperty (ids::valueProperty, (double) stored, nullptr);
        snapshot.appendChild (child, nullptr);
    }
    return snapshot;
}

namespace
{
/** Calls set (parameter, normalised value) for every parameter a snapshot changes, with
    currentOf (parameter) giving the normalised value it has now. */
template <typename CurrentOf, typename Set>
void forEachSnapshotChange (juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& snapshot,
                            CurrentOf&& currentOf, Set&& set)
{
    for (const auto& child : snapshot)
    {
        const auto id = child.getProperty (ids::idProperty).toString();
        auto* p = parameters.getParameter (id);
        // An ID the processor does not have is ignored rather than treated as an error, so
        // snapshots holding other IDs still load.
        if (p == nullptr || id == ids::bypassId)
            continue;
        // A damaged file may hold NaN or huge texts: those keep the current value.
        const auto& range = p->getNormalisableRange();
        const auto currentValue = currentOf (*p);
        const auto current = p->convertFrom0to1 (currentValue);
        // readClampedFloat bounds the stored real value to the range and falls back to the current
        // real value when it is not a finite number. For a 20..20000 range, a stored 50000 becomes
        // 20000.
        const auto v = p->convertTo0to1 (readClampedFloat (child.getProperty (ids::valueProperty), range.start, range.end, current));
        // Written as a negated less-than so that a NaN difference, for example from a NaN current
        // value, also counts as a change and gets overwritten.
        if (! (std::abs (v - currentValue) < 1.0e-7f))
            set (*p, v);
    }
}
}

void applySnapshot (juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& snapshot)
{
    forEachSnapshotChange (parameters, snapshot, [] (juce::RangedAudioParameter& p) { return p.getValue(); },
                           [] (juce::RangedAudioParameter& p, float v)
                           {
                               // Each parameter gets a gesture of its own. Inside a NamedCommand
                               // scope these gestures join the command's single undo transaction.
                               p.beginChangeGesture();
                               p.setValueNotifyingHost (v);
                               p.endChangeGesture();
                           });
}

void writeSnapshotValues (juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& snapshot,
                          juce::ValueTree& state)
{
    const auto paramOf = [&state] (const juce::RangedAudioParameter& p)
    { return state.getChildWithProperty (ids::idProperty, p.paramID); };
    forEachSnapshotChange (parameters, snapshot,
                           [&] (juce::RangedAudioParameter& p)
                           {
                               const auto param = paramOf (p);
                               // When the state has no PARAM child for this parameter, the live
                               // value stands in as the current value, and the setter below then
                               // writes nothing.
                               return param.isValid() ? p.convertTo0to1 ((float) param.getProperty (ids::valueProperty))
                                                      : p.getValue();
                           },
                           [&] (juce::RangedAudioParameter& p, float v)
                           {
                               if (auto param = paramOf (p); param.isValid())
                                   param.setProperty (ids::valueProperty, (double) p.convertFrom0to1 (v), nullptr);
                           });
}
}

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

namespace kalvo
{
/** Two settings, A and B, to switch between; the inactive one travels in the plug-in state.
    Message thread, except that the state writer reads the slots under lock from any thread. */
class ABCompare : public juce::ChangeBroadcaster
{
public:
    /** Empty slots, A active. */
    explicit ABCompare (juce::AudioProcessorValueTreeState& parameters);

    /** Makes slot 0 (A) or 1 (B) active: stores the current setting in the active slot and
        applies the other (a never-filled slot takes the current setting) as one "A/B switch" undo
        step, which holds the change of the active slot too. */
    void select (int slot);
    /** Copies the current setting into the inactive slot; the parameters do not change. */
    void copyToOther();
    /** Rebuilds the slots from a saved "AB_COMPARE" tree; any other tree empties both and makes A active. */
    void restore (const juce::ValueTree& abCompareTree);
    /** The saved form: "AB_COMPARE" with "active" and a copy of the inactive slot when it holds a setting. */
    juce::ValueTree createSavedState() const;
    /** The saved form createSavedState gives once restore (abCompareTree) has run. */
    static juce::ValueTree savedStateAfterRestoring (const juce::ValueTree& abCompareTree);

    /** Counts the starts and ends of switches: a state writer that reads the same count before
        taking the parameters' values and after getSettingBeingApplied saw one phase throughout. */
    std::uint64_t getSwitchPhase() const;
    /** A copy of the setting a switch is applying to the parameters now; invalid between
        switches. While it applies, the active slot is already the one switched to. */
    juce::ValueTree getSettingBeingApplied() const;

    /** The active slot, 0 = A, 1 = B. */
    int getActiveSlot() const;
    /** A copy of a slot's snapshot (invalid while empty). */
    juce::ValueTree getSlot (int slot) const;

    /** Guards the slots and the active index. */
    juce::CriticalSection lock;

private:
    class SlotChange;

    void setActiveSlot (int slot);

    juce::AudioProcessorValueTreeState& parameters;
    juce::ValueTree slots[2];
    int activeSlot = 0;
    std::uint64_t switchPhase = 0;
};
}

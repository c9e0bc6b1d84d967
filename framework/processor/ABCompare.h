#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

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
};
}

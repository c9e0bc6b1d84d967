#include "ABCompare.h"

#include "NamedCommand.h"
#include "Snapshot.h"
#include "StateIdentifiers.h"
#include "StateValues.h"

namespace kalvo
{
namespace
{
/** The slots a saved "AB_COMPARE" tree holds; any other tree holds none, with A active. */
struct SavedSlots
{
    int active = 0;
    juce::ValueTree inactive;
};

SavedSlots readSavedSlots (const juce::ValueTree& abCompareTree)
{
    SavedSlots saved;
    if (abCompareTree.hasType (ids::abCompareType))
    {
        saved.active = readClampedInt (abCompareTree.getProperty (ids::activeProperty), 0, 1, 0);
        if (abCompareTree.getNumChildren() > 0)
            saved.inactive = abCompareTree.getChild (0).createCopy();
    }
    return saved;
}

juce::ValueTree makeSavedForm (int active, const juce::ValueTree& inactive)
{
    juce::ValueTree saved (ids::abCompareType);
    saved.setProperty (ids::activeProperty, active, nullptr);
    if (inactive.isValid())
        saved.appendChild (inactive.createCopy(), nullptr);
    return saved;
}
}

/** The change of the active slot as a step of the switch's transaction: undoing a switch lights
    the slot whose setting it brings back, so that the next switch stores that setting where it
    belongs instead of over the other slot's. */
class ABCompare::SlotChange : public juce::UndoableAction
{
public:
    SlotChange (ABCompare& abCompare, int fromSlot, int toSlot) : owner (abCompare), from (fromSlot), to (toSlot) {}

    bool perform() override
    {
        owner.setActiveSlot (to);
        return true;
    }

    bool undo() override
    {
        owner.setActiveSlot (from);
        return true;
    }

private:
    ABCompare& owner;
    const int from, to;
};

ABCompare::ABCompare (juce::AudioProcessorValueTreeState& state) : parameters (state) {}

void ABCompare::setActiveSlot (int slot)
{
    {
        const juce::ScopedLock sl (lock);
        activeSlot = slot;
    }
    sendChangeMessage();
}

void ABCompare::select (int slot)
{
    if (NamedCommand::isParameterHeld (parameters))
        return;
    const auto index = juce::jlimit (0, 1, slot);
    juce::ValueTree target;
    int previous;
    {
        const juce::ScopedLock sl (lock);
        if (index == activeSlot)
            return;
        previous = activeSlot;
        slots[activeSlot] = makeSnapshot (parameters);
        if (! slots[index].isValid())
            slots[index] = slots[activeSlot].createCopy();
        target = slots[index];
        // Before the apply: a host that saves while the parameters change finds the setting
        // switched from in its slot and the one switched to as the live one.
        activeSlot = index;
        ++switchPhase;
    }
    // Applied outside the lock: it notifies the host and the listeners.
    const NamedCommand command (parameters, "A/B switch");
    applySnapshot (parameters, target);
    {
        const juce::ScopedLock sl (lock);
        ++switchPhase;
    }
    if (auto* undoManager = command.getUndoManager())
        undoManager->perform (new SlotChange (*this, previous, index));
    else
        setActiveSlot (index);
}

void ABCompare::copyToOther()
{
    auto snapshot = makeSnapshot (parameters);
    {
        const juce::ScopedLock sl (lock);
        slots[1 - activeSlot] = snapshot;
    }
    sendChangeMessage();
}

void ABCompare::restore (const juce::ValueTree& abCompareTree)
{
    {
        auto saved = readSavedSlots (abCompareTree);
        const juce::ScopedLock sl (lock);
        activeSlot = saved.active;
        slots[activeSlot] = juce::ValueTree();
        slots[1 - activeSlot] = saved.inactive;
    }
    sendChangeMessage();
}

juce::ValueTree ABCompare::createSavedState() const
{
    const juce::ScopedLock sl (lock);
    return makeSavedForm (activeSlot, slots[1 - activeSlot]);
}

juce::ValueTree ABCompare::savedStateAfterRestoring (const juce::ValueTree& abCompareTree)
{
    const auto saved = readSavedSlots (abCompareTree);
    return makeSavedForm (saved.active, saved.inactive);
}

std::uint64_t ABCompare::getSwitchPhase() const
{
    const juce::ScopedLock sl (lock);
    return switchPhase;
}

juce::ValueTree ABCompare::getSettingBeingApplied() const
{
    const juce::ScopedLock sl (lock);
    // An odd phase is a switch under way, which applies the slot it made active.
    return switchPhase % 2 != 0 ? slots[activeSlot].createCopy() : juce::ValueTree();
}

int ABCompare::getActiveSlot() const
{
    const juce::ScopedLock sl (lock);
    return activeSlot;
}

juce::ValueTree ABCompare::getSlot (int slot) const
{
    const juce::ScopedLock sl (lock);
    return slots[juce::jlimit (0, 1, slot)].createCopy();
}
}

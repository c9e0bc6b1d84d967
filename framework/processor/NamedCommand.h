#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kalvo
{
class KalvoProcessor;

/** A command that changes several parameters as one undo step under its name ("Load preset",
    "A/B switch", "Add band"...). While the scope lives on the message thread, every change
    gesture of the processor joins the command's transaction. Use it for every such command:
    it finds the processor's undo manager through the parameter state. */
class NamedCommand
{
public:
    /** Begins the transaction name on the undo manager of the processor that owns parameters. */
    NamedCommand (juce::AudioProcessorValueTreeState& parameters, const juce::String& name);
    /** Ends the command; the next gesture outside a command starts a new transaction, and so do the
        further changes of gestures that were held while the command ran. */
    ~NamedCommand();

    /** Whether a control holds one of the processor's parameters in an open change gesture while a
        pointer is down (message thread). A command that changes every parameter is not started then: it would open a second
        gesture on the held parameter, whose end would leave the rest of the hold unrecorded. */
    static bool isParameterHeld (juce::AudioProcessorValueTreeState& parameters);

    /** The undo manager the command records into, null when the parameters have none. */
    juce::UndoManager* getUndoManager() const noexcept { return undoManager; }

    NamedCommand (const NamedCommand&) = delete;
    NamedCommand& operator= (const NamedCommand&) = delete;

private:
    KalvoProcessor* processor;
    juce::UndoManager* undoManager;
};
}

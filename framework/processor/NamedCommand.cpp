#include "NamedCommand.h"

#include "KalvoProcessor.h"

namespace kalvo
{
NamedCommand::NamedCommand (juce::AudioProcessorValueTreeState& parameters, const juce::String& name)
    : processor (dynamic_cast<KalvoProcessor*> (&parameters.processor)),
      undoManager (processor != nullptr ? &processor->undoManager : parameters.undoManager)
{
    if (processor != nullptr)
        ++processor->namedCommandDepth;
    if (undoManager != nullptr)
        undoManager->beginNewTransaction (name);
}

NamedCommand::~NamedCommand()
{
    if (processor == nullptr)
        return;
    // A control held through the command (a key pressed or a second pointer during a drag) goes
    // on in a step of its own, not in the command's.
    if (--processor->namedCommandDepth == 0 && ! processor->openGestures.empty() && undoManager != nullptr)
        undoManager->beginNewTransaction();
}

bool NamedCommand::isParameterHeld (juce::AudioProcessorValueTreeState& parameters)
{
    // Held means a pointer is down too: a gesture some control failed to end must not lock the
    // commands out for good.
    const auto* processor = dynamic_cast<const KalvoProcessor*> (&parameters.processor);
    return processor != nullptr && processor->namedCommandDepth == 0 && ! processor->openGestures.empty()
           && juce::Desktop::getInstance().getNumDraggingMouseSources() > 0;
}
}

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
    if (processor != nullptr)
        --processor->namedCommandDepth;
}
}

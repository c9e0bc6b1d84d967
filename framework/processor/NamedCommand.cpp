#include "NamedCommand.h"

#include "KalvoProcessor.h"

namespace kalvo
{
NamedCommand::NamedCommand (juce::AudioProcessorValueTreeState& parameters, const juce::String& name)
    : processor (dynamic_cast<KalvoProcessor*> (&parameters.processor))
{
    if (processor != nullptr)
    {
        processor->undoManager.beginNewTransaction (name);
        ++processor->namedCommandDepth;
    }
    else if (parameters.undoManager != nullptr)
    {
        parameters.undoManager->beginNewTransaction (name);
    }
}

NamedCommand::~NamedCommand()
{
    if (processor != nullptr)
        --processor->namedCommandDepth;
}
}

#pragma once

#include "framework/interface/Finish.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kalvo
{
class KalvoProcessor;
}

namespace kalvo::vesk
{
/** The property of the parameter state that keeps the finish: "veskFinish". */
extern const juce::Identifier finishProperty;

/** Purple when the state's "veskFinish" reads 1 or is missing, else Black. */
Finish getFinish (const juce::ValueTree& state);

/** Adds the submenu "Colour" with Purple and Black; choosing one while owner (the editor of processor) still
    exists writes it to the processor's state without undo, then calls onChanged. */
void addFinishMenu (juce::PopupMenu& menu, KalvoProcessor& processor, juce::Component& owner,
                    std::function<void()> onChanged);
}

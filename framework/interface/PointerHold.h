#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kalvo
{
/** Whether a pointer (mouse, finger or pen) is held down. A key that acts on one control while a
    pointer holds another would split the held control's undo step, so the controls take such keys
    and do nothing with them. */
inline bool isPointerHeld()
{
    return juce::Desktop::getInstance().getNumDraggingMouseSources() > 0;
}
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kalvo
{
/** The analyzer's settings menu, ticked from the process-wide settings, each item writing them. With only
    one feed the mode items are "Show" and "Off". */
juce::PopupMenu createSpectrumSettingsMenu (bool hasPre, bool hasPost);
}

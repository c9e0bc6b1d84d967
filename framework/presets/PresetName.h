#pragma once

#include <juce_core/juce_core.h>

namespace kalvo
{

// The name under which a typed preset name is stored: trimmed, without control
// characters and the characters juce::File::createLegalFileName removes, short enough
// for any file system. Empty when nothing usable is left: a blank name, one made only
// of dots, or a device name that Windows reserves (CON, NUL, COM1 ...).
juce::String makeLegalPresetName (const juce::String& typed);

} // namespace kalvo

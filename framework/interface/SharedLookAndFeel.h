#pragma once

#include "framework/interface/LookAndFeel.h"

#include <memory>

namespace kalvo
{
/** The one look-and-feel shared by all open editors; it lives while any owner holds it. */
std::shared_ptr<LookAndFeel> sharedLookAndFeel();

/** Makes lookAndFeel (null: JUCE's own) the default and drops the typefaces JUCE cached for the previous one. */
void setDefaultLookAndFeel (juce::LookAndFeel* lookAndFeel);
}

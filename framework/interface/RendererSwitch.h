#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kalvo
{
/** The rendering engine a window draws with while it is resized live. */
inline constexpr const char* softwareRendererName = "Software Renderer";

/** The index of the software renderer in engines when it is offered and not current, else -1. */
int softwareRendererSwitchTarget (const juce::StringArray& engines, int currentEngine);

/** Puts the peer on the software renderer; returns the engine to restore later, -1 when nothing changed. */
int switchToSoftwareRenderer (juce::ComponentPeer* peer);

/** Gives the peer back the engine switchToSoftwareRenderer returned; does nothing for -1 or no peer. */
void restoreRenderer (juce::ComponentPeer* peer, int previousEngine);
}

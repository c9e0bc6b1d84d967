/*
 * Moves a window's peer to the software renderer and back. The switch returns the engine index it
 * replaced, which restoreRenderer takes later; -1 means there is nothing to restore.
 */
#include "framework/interface/RendererSwitch.h"

namespace kalvo
{
int softwareRendererSwitchTarget (const juce::StringArray& engines, int currentEngine)
{
    // An exact, case-sensitive name match; -1 also covers the software renderer already being in
    // use.
    const auto index = engines.indexOf (softwareRendererName, false);
    return index >= 0 && index != currentEngine ? index : -1;
}

int switchToSoftwareRenderer (juce::ComponentPeer* peer)
{
    if (peer == nullptr)
        return -1;
    const auto current = peer->getCurrentRenderingEngine();
    const auto target = softwareRendererSwitchTarget (peer->getAvailableRenderingEngines(), current);
    if (target < 0)
        return -1;
    peer->setCurrentRenderingEngine (target);
    // Returns the engine that was replaced, not the new one, so the caller can restore it.
    return current;
}

void restoreRenderer (juce::ComponentPeer* peer, int previousEngine)
{
    if (peer != nullptr && previousEngine >= 0)
        peer->setCurrentRenderingEngine (previousEngine);
}
}

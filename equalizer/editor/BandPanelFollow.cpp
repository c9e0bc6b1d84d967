/*
 * Runs at 20 Hz to keep the panel in step with band parameters that change elsewhere. Each tick
 * retargets the card, opens or closes the dynamics plate, enables the controls the band type
 * allows, repaints only what changed and moves the pointer notch. It does nothing until a band is
 * selected and its knobs exist.
 */
#include "equalizer/editor/BandPanel.h"

#include "equalizer/editor/BandControlRules.h"
#include "equalizer/editor/BandShape.h"
#include "equalizer/engine/FilterSettings.h"

namespace quirn
{
namespace
{
constexpr float disabledAlpha = 0.4f;
}

void BandPanel::timerCallback()
{
    const auto* b = band();
    if (b == nullptr || rangeKnob == nullptr)
        return;

    updatePlacement (false);

    const auto type = b->type->getIndex();
    const auto allowed = allowsDynamics (type);
    const auto range = b->dyn->get();
    const auto active = allowed && std::abs (range) >= dynamicRangeThreshold;
    // A drag carries the hidden pointer off the knob: it still counts as the knob's own change.
    const auto external = range != lastRange && ! rangeSetByItsKnob && ! rangeKnob->isMouseOverOrDragging (true)
                          && ! rangeKnob->hasKeyboardFocus (true);
    lastRange = range;
    rangeSetByItsKnob = false;

    // A Range dialled below the threshold on the Range knob itself keeps the plate open.
    if (active && ! dynamicsShown)
        setComp (true);
    else if (dynamicsShown && (! allowed || (! active && external)))
        setComp (false);

    updateEnablement (type, allowed, active);
    repaintChangedState();
    followPointer();
}

void BandPanel::updateEnablement (int type, bool allowed, bool active)
{
    const auto* b = band();
    qKnob->setEnabled (hasQ (type, b->slope->getIndex()));
    gainKnob->setEnabled (type == FilterType::bell || type == FilterType::lowShelf || type == FilterType::highShelf
                          || type == FilterType::tiltShelf);
    // The slope is only editable for type indexes up to highCut's.
    slopeDropdown.setEnabled (type <= FilterType::highCut);
    compSwitch.setEnabled (allowed);
    compSwitch.setAlpha (allowed ? 1.0f : disabledAlpha);
    // Range itself stays enabled while static, so it can make the band dynamic again.
    for (auto* knob : { thresholdKnob.get(), attackKnob.get(), releaseKnob.get(), ratioKnob.get() })
        knob->setEnabled (active);
}

void BandPanel::repaintChangedState()
{
    const auto bypassed = band()->byp->get() ? 1 : 0;
    // The signature gathers everything the timer redraws; when it is unchanged since the last
    // tick, nothing is repainted.
    const auto signature = typeDropdown.textProvider() + "|" + slopeDropdown.textProvider() + "|" + juce::String (bypassed)
                           + juce::String (slopeDropdown.isEnabled() ? 1 : 0) + juce::String (compSwitch.isEnabled() ? 1 : 0);
    if (signature == stateSignature)
        return;
    stateSignature = signature;
    // Without a change of bypass only the three widgets are repainted; a change of bypass repaints
    // the whole panel, because the dimming covers every card.
    if (bypassed == lastBypassed)
    {
        typeDropdown.repaint();
        slopeDropdown.repaint();
        bypassKey.repaint();
    }
    else
    {
        repaint();
    }
    lastBypassed = bypassed;
}

void BandPanel::followPointer()
{
    if (! nodeXProvider)
        return;
    const auto pointerX = getPointerBounds (nodeXProvider()).getX();
    if (pointerX == lastPointerX)
        return;
    // The notch's old area is cleared before the new one is drawn; -1 means no old notch.
    if (lastPointerX >= 0.0f)
        repaintPointer (lastPointerX);
    repaintPointer (pointerX);
    lastPointerX = pointerX;
}

void BandPanel::repaintPointer (float pointerX)
{
    // The stored x is the notch's left edge, and adding half its 12 px width turns it back into a
    // node x. The 2 px margin also covers the shadow drawn 1 px lower.
    repaint (getPointerBounds (pointerX + 6.0f).expanded (2.0f).getSmallestIntegerContainer());
}
}

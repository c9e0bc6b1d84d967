#pragma once

#include "framework/interface/SegmentSwitch.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace kalvo::vesk
{
/** Binds a segment switch to a switch parameter both ways; each user choice is one undo step.
    It takes over the switch's onChange and must not outlive the switch. */
class SwitchAttachment
{
public:
    /** Binds segmentSwitch to parameter, recording changes in undoManager (may be null), and shows its value. */
    SwitchAttachment (SegmentSwitch& segmentSwitch, juce::RangedAudioParameter& parameter,
                      juce::UndoManager* undoManager);

private:
    void applyParameterToSegment (float value);
    void applySegmentToParameter (int index);

    SegmentSwitch& segmentSwitch;
    juce::ParameterAttachment attachment;
};
}

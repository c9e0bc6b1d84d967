/*
 * Links a SegmentSwitch to a parameter in both directions. A parameter change selects a segment,
 * and a user change writes the parameter as one complete gesture.
 */
#include "framework/interface/SwitchAttachment.h"

namespace kalvo::vesk
{
SwitchAttachment::SwitchAttachment (SegmentSwitch& boundSwitch, juce::RangedAudioParameter& parameter,
                                    juce::UndoManager* undoManager)
    : segmentSwitch (boundSwitch),
      attachment (parameter, [this] (float value) { applyParameterToSegment (value); }, undoManager)
{
    segmentSwitch.onChange = [this] (int index) { applySegmentToParameter (index); };
    // This comes after onChange is set, so the switch shows the parameter's current value from the
    // start.
    attachment.sendInitialUpdate();
}

void SwitchAttachment::applyParameterToSegment (float value)
{
    // A one-segment switch shows on as segment 0 and off as -1.
    const auto offset = segmentSwitch.segments.size() == 1 ? 1 : 0;
    // With two segments, 0.7 selects segment 1. With one segment, 0.7 selects 0 and 0.3 selects
    // -1.
    segmentSwitch.setSelected ((value >= 0.5f ? 1 : 0) - offset);
}

void SwitchAttachment::applySegmentToParameter (int index)
{
    const auto on = segmentSwitch.segments.size() == 1 ? index == 0 : index == 1;
    attachment.setValueAsCompleteGesture (on ? 1.0f : 0.0f);
}
}

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

namespace kalvo::wheel
{
/** A wheel rule: the real value one notch further from value in direction (+1 up, -1 down), finer when fine. */
using Rule = std::function<float (float value, int direction, bool fine)>;

/** To the next multiple of step (a fifth of it when fine); a value between grid points lands on the next one. */
Rule linear (float step);

/** To the next entry of an ascending list; fine is ignored. */
Rule list (std::vector<float> values);

/** To the next multiple of a step that grows with the value in a 1-2-5 table (for times in ms). */
Rule time();

/** The rule that suits the parameter's kind and unit, or an empty function when none does. */
Rule defaultFor (juce::RangedAudioParameter& parameter);

/** The wheel stops of a compression ratio up to maximum: 1, 2, 3, 4, 6, 8 ... 24 as far as maximum, then maximum. */
std::vector<float> ratioWheelSteps (float maximum);
}

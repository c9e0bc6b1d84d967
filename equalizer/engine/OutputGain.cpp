#include "equalizer/engine/OutputGain.h"

#include <cmath>

namespace quirn
{

float outputGainTarget (float outputDb, float autoGainDb)
{
    return std::pow (10.0f, (outputDb + autoGainDb) * 0.05f);
}

void applyOutputGain (OutputGainSmoother& gain, juce::AudioBuffer<float>& buffer, float target, bool restart)
{
    // A target that is no number (an output setting that is none) keeps the gain where it heads.
    if (! std::isfinite (target))
        target = gain.getTargetValue();
    if (restart)
        gain.setCurrentAndTargetValue (target);
    else if (! juce::approximatelyEqual (target, gain.getTargetValue()))
        gain.setTargetValue (target);

    const int channels = buffer.getNumChannels();
    const int samples = buffer.getNumSamples();
    if (gain.isSmoothing())
    {
        float* const* data = buffer.getArrayOfWritePointers();
        for (int i = 0; i < samples; ++i)
        {
            const float g = gain.getNextValue();
            for (int c = 0; c < channels; ++c)
                data[c][i] *= g;
        }
    }
    else if (std::abs (gain.getTargetValue() - 1.0f) > 1.0e-6f)
    {
        // A settled smoother hands out its target for every sample.
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::multiply (buffer.getWritePointer (c), gain.getTargetValue(), samples);
    }
}

} // namespace quirn

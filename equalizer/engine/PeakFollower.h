#pragma once

namespace quirn
{

// Moves a detector envelope toward level, with the attack coefficient while it rises
// and the release coefficient while it falls.
inline float followPeak (float envelope, float level, float attackCoefficient, float releaseCoefficient)
{
    const float c = envelope < level ? attackCoefficient : releaseCoefficient;
    return level + (envelope - level) * c;
}

// An envelope that has decayed to nothing is set to zero, so it never runs into denormals.
inline float settleEnvelope (float envelope)
{
    return envelope < 1.0e-12f ? 0.0f : envelope;
}

} // namespace quirn

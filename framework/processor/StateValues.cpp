#include "StateValues.h"

#include <cmath>

namespace kalvo
{
namespace
{
// Clamping in double first keeps the narrowing casts defined for huge or hostile texts.
template <typename Number>
Number readClamped (const juce::var& stored, Number lo, Number hi, Number fallback) noexcept
{
    if (stored.isVoid() || stored.isUndefined() || stored.isObject() || stored.isArray() || stored.isBinaryData())
        return fallback;
    const auto d = (double) stored;
    if (! std::isfinite (d))
        return fallback;
    return (Number) juce::jlimit ((double) lo, (double) hi, d);
}
}

int readClampedInt (const juce::var& stored, int lo, int hi, int fallback) noexcept
{
    return readClamped (stored, lo, hi, fallback);
}

float readClampedFloat (const juce::var& stored, float lo, float hi, float fallback) noexcept
{
    return readClamped (stored, lo, hi, fallback);
}
}

/*
 * Eases a value towards its target with a one-pole filter, and turns caller-supplied frame times
 * into the time step that smoothTowards takes.
 */
#include "framework/interface/Animation.h"

#include <algorithm>
#include <cmath>

namespace kalvo
{
bool smoothTowards (Animation& animation, float dtSeconds)
{
    if (animation.current == animation.target)
        return false;

    // The fraction of the gap covered is 1 - exp(-dt / tau); with the default 45 ms and a 1/60 s
    // step, that is about 0.31 of the way.
    animation.current += (animation.target - animation.current)
                         * (1.0f - std::exp (-dtSeconds * 1000.0f / animation.timeConstantMs));
    if (std::abs (animation.target - animation.current) < 1.0e-4f)
        animation.current = animation.target;
    return true;
}

float FrameClock::advance (double nowSeconds)
{
    const auto step = started ? std::clamp (nowSeconds - previous, 0.0, 0.1) : 1.0 / 60.0;
    previous = nowSeconds;
    started = true;
    return (float) step;
}

void FrameClock::restart()
{
    started = false;
}
}

#pragma once

namespace kalvo
{
/** A value easing towards its target with a time constant in milliseconds. */
struct Animation
{
    float current = 0.0f;
    float target = 0.0f;
    float timeConstantMs = 45.0f;
};

/** Advances the animation by dtSeconds with a one-pole ease, landing exactly once within 1e-4; false when it
    was already at its target. */
bool smoothTowards (Animation& animation, float dtSeconds);

/** The step of a frame-driven animation: 1/60 s on the first frame, then the time since the previous frame
    clamped to 0..0.1 s. The caller passes the time, so tests can drive it. */
class FrameClock
{
public:
    /** The step for a frame at nowSeconds. */
    float advance (double nowSeconds);

    /** Forgets the previous frame, so that the next one counts as the first. */
    void restart();

private:
    double previous = 0.0;
    bool started = false;
};
}

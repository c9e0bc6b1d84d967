#pragma once

namespace kalvo
{
/** The time constants and shaping of one analysis speed. */
struct SpeedPreset
{
    /** Time constant of the power averaging per FFT bin. */
    float binTimeMs = 50.0f;
    /** Time constant of a display point rising. */
    float attackMs = 20.0f;
    /** Time constant of a display point falling. */
    float releaseMs = 300.0f;
    /** Tilt in dB per octave around 1 kHz. */
    float slopeDbPerOct = 4.5f;
    /** Minimum width of the band averaged into one display point. */
    float smoothingOctaves = 1.0f / 12.0f;
};

/** The preset of a speed (0 slow, 1 medium, 2 fast, anything else medium) with the given tilt. */
SpeedPreset makeSpeedPreset (int speed, float slopeDbPerOct);
}

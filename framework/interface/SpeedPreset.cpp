/*
 * Maps a speed to its bin, attack and release times in milliseconds, the given slope, and the
 * smoothing width in octaves. Any speed other than 0 or 2 gets the medium values.
 */
#include "framework/interface/SpeedPreset.h"

namespace kalvo
{
SpeedPreset makeSpeedPreset (int speed, float slopeDbPerOct)
{
    switch (speed)
    {
        case 0: return { 110.0f, 35.0f, 650.0f, slopeDbPerOct, 0.125f };
        case 2: return { 20.0f, 8.0f, 130.0f, slopeDbPerOct, 1.0f / 12.0f };
        default: return { 50.0f, 20.0f, 300.0f, slopeDbPerOct, 1.0f / 12.0f };
    }
}
}

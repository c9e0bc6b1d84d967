#pragma once

#include "framework/interface/SpectrumScale.h"
#include "framework/interface/Theme.h"

namespace kalvo
{
/** The analyzer's own grid: frequency lines with labels along the bottom, level lines every 12 dB with
    labels at the right. */
void drawSpectrumGrid (juce::Graphics& g, const SpectrumScale& scale, const Theme& palette);
}

#include "framework/interface/MatchLabel.h"

#include <cmath>

namespace kalvo
{
juce::String matchLabelText (bool matchOn, float gainDb)
{
    if (! matchOn)
        return "Match";
    // std::round takes halves away from zero; a non-finite gain reads as no gain.
    const auto steps = std::isfinite (gainDb) ? std::round ((double) gainDb * 2.0) : 0.0;
    const auto g = steps * 0.5;
    const auto sign = g > 0.0 ? "+" : (g < 0.0 ? "-" : "");
    return juce::String ("Match ") + sign + juce::String (std::abs (g), 1);
}
}

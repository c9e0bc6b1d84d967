#pragma once

#include "framework/presets/FactoryPreset.h"

#include <vector>

namespace quirn
{

// The fourteen factory presets in list order; each names only the parameters it sets,
// in real units (Hz, dB, Q, choice indices, 1 for a switch that is on).
std::vector<kalvo::FactoryPreset> makeFactoryPresets();

} // namespace quirn

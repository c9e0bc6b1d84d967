#pragma once

#include "framework/interface/SpectrumScale.h"

#include <optional>
#include <vector>

namespace kalvo
{
/** The display point of the most prominent peak of a curve near hoverX (analyzer coordinates), searched
    within halfWidthOctaves; a peak near previousIndex (-1 = none) is kept unless another is clearly higher.
    Empty when there is none. */
std::optional<int> findPeakNear (const std::vector<float>& curve, float hoverX, const SpectrumScale& scale,
                                 float halfWidthOctaves, int previousIndex);
}

/*
 * Chooses a display point on a spectrum curve as the peak nearest the hover position. A candidate
 * must be the highest of itself and its two neighbours on each side, stand at least 3 dB above the
 * lowest point in a window around it, and sit at least 4 px above the plot bottom. Candidates
 * score their level minus a distance penalty that reaches 6 dB at the edge of the search. A
 * qualifying point near the previous peak wins unless the best score beats it by more than 3 dB.
 */
#include "framework/interface/SpectrumPeakFinder.h"

#include <algorithm>
#include <cmath>

namespace kalvo
{
namespace
{
constexpr float minimumProminenceDb = 3.0f;
constexpr float distancePenaltyDb = 6.0f;
constexpr float minimumHeightPx = 4.0f;
constexpr int keptPeakReach = 2;
constexpr float keptPeakMarginDb = 3.0f;

struct Candidate
{
    int index = -1;
    float score = 0.0f;
};
}

std::optional<int> findPeakNear (const std::vector<float>& curve, float hoverX, const SpectrumScale& scale,
                                 float halfWidthOctaves, int previousIndex)
{
    const auto size = (int) curve.size();
    const auto width = scale.area.getWidth();
    // The ±2 neighbour test needs room, so very short curves give no peak.
    if (size < 8 || width <= 0.0f)
        return {};

    const auto pixelsPerOctave = width / std::log2 (scale.maxFrequency / scale.minFrequency);
    // Display points are 2 px apart, so x 301 maps to point 150.
    const auto centre = (int) std::floor (hoverX / 2.0f);
    // For example, with 100 px per octave and halfWidthOctaves 0.5, the search covers 25 points on
    // each side.
    const auto reach = std::max (2, (int) std::floor (pixelsPerOctave * halfWidthOctaves * 0.5f));
    const auto valleyReach = std::max (3, (int) std::floor (pixelsPerOctave * 0.25f));
    // The bounds keep i - 2 and i + 2 inside the curve.
    const auto first = std::max (centre - reach, 2), last = std::min (centre + reach, size - 3);

    auto qualifies = [&] (int i)
    {
        const auto value = curve[(size_t) i];
        for (auto neighbour : { i - 2, i - 1, i + 1, i + 2 })
            if (curve[(size_t) neighbour] > value)
                return false;
        const auto valley = *std::min_element (curve.begin() + std::max (i - valleyReach, 0),
                                               curve.begin() + std::min (i + valleyReach, size - 1) + 1);
        // Larger y lies lower, so the point must stand at least 4 px above the bottom edge.
        return value - valley >= minimumProminenceDb && scale.yForPoint (value) <= scale.area.getBottom() - minimumHeightPx;
    };
    auto score = [&] (int i) { return curve[(size_t) i] - (float) std::abs (i - centre) * distancePenaltyDb / (float) reach; };

    Candidate best, kept;
    for (auto i = first; i <= last; ++i)
    {
        if (! qualifies (i))
            continue;
        if (best.index < 0 || score (i) > best.score)
            best = { i, score (i) };
        // The kept candidate is the highest-level point near the previous index, not the
        // highest-scoring one.
        const auto nearPrevious = previousIndex >= 0 && std::abs (i - previousIndex) <= keptPeakReach;
        if (nearPrevious && (kept.index < 0 || curve[(size_t) i] > curve[(size_t) kept.index]))
            kept = { i, score (i) };
    }
    if (best.index < 0)
        return {};
    // The peak already shown stays unless another is clearly more prominent, so the readout does not hop.
    if (kept.index >= 0 && best.score <= kept.score + keptPeakMarginDb)
        return kept.index;
    return best.index;
}
}

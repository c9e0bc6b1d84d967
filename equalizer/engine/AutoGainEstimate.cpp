/*
 * Estimates the loudness-weighted gain of a set of bands in series. weightedAverageGainDb samples
 * 61 log-spaced frequencies and weights each one by the squared magnitude of the two K-weighting
 * sections from makeKWeighting. At each point it reads every band's cascade magnitude at a
 * unit-circle point shared by all bands, sums the dB values per channel group according to
 * placement, and converts them to power. It returns the weighted mean power as dB.
 */
#include "equalizer/engine/AutoGainEstimate.h"

#include "equalizer/engine/CascadeMagnitude.h"
#include "equalizer/engine/FilterSettings.h"
#include "equalizer/engine/StereoPlacement.h"

#include <algorithm>
#include <cmath>

namespace quirn
{
namespace
{
constexpr int points = 61;
constexpr double pi = 3.14159265358979323846;

// Turns a dB value into a power ratio, so 3 dB gives about 2.
double power (double db) { return std::pow (10.0, db / 10.0); }

double magnitudeAt (const BiquadSection& s, const UnitCirclePoint& z)
{
    return biquadMagnitude (s.b0, s.b1, s.b2, s.a1, s.a2, z.delay1, z.delay2);
}
} // namespace

KWeighting makeKWeighting (double fs)
{
    KWeighting k;

    const double k1 = std::tan (5284.078578647628 / fs);
    const double q1 = 0.7071752369554196;
    const double vh = std::pow (10.0, 0.19999219269866736);
    const double vb = std::pow (vh, 0.4996667741545416);
    const double shelfNorm = 1.0 + k1 / q1 + k1 * k1;
    // All five shelf coefficients are divided by the same norm, so the section is stored with a0 =
    // 1.
    k.shelf = { (vh + vb * k1 / q1 + k1 * k1) / shelfNorm,
                2.0 * (k1 * k1 - vh) / shelfNorm,
                (vh - vb * k1 / q1 + k1 * k1) / shelfNorm,
                2.0 * (k1 * k1 - 1.0) / shelfNorm,
                (1.0 - k1 / q1 + k1 * k1) / shelfNorm };

    const double k2 = std::tan (119.8061151453059 / fs);
    const double q2 = 0.5003270373238773;
    const double highPassNorm = 1.0 + k2 / q2 + k2 * k2;
    // The high-pass numerator is not divided by highPassNorm, so its magnitude carries a constant
    // factor. That factor squares into every weight, so it cancels when accumulated is divided by
    // weightSum.
    k.highPass = { 1.0, -2.0, 1.0,
                   2.0 * (k2 * k2 - 1.0) / highPassNorm,
                   (1.0 - k2 / q2 + k2 * k2) / highPassNorm };
    return k;
}

float weightedAverageGainDb (const WeightedBand* bands, int count, double fs, bool monoInput)
{
    const auto skipped = [monoInput] (const WeightedBand& band) { return monoInput && band.placement == placementSide; };
    bool anyBand = false, allStereo = true;
    for (int i = 0; i < count; ++i)
    {
        if (skipped (bands[i]))
            continue;
        anyBand = true;
        // allStereo stays true only when every counted band is Stereo, and it selects the plain
        // summed path below.
        allStereo = allStereo && bands[i].placement == placementStereo;
    }
    if (! anyBand || ! isUsableSampleRate (fs))
        return 0.0f;

    // On a stereo input the mid gets 0.9 and the side 0.1, which sum to 1. On a mono input the mid
    // gets 1 and the side term is 0.
    const double midWeight = monoInput ? 1.0 : 0.9;
    const auto weighting = makeKWeighting (fs);
    double weightSum = 0.0, accumulated = 0.0;

    for (int k = 0; k < points; ++k)
    {
        // k = 0 gives 20 Hz and k = 60 gives 20 * 2^10 = 20480 Hz. The clamp keeps each point
        // below half the rate, so at 32 kHz points 58 to 60 all sit at 15996.8 Hz.
        const double f = std::min (20.0 * std::pow (2.0, k / 6.0), 0.4999 * fs);
        const auto z = unitCirclePoint (2.0 * pi * f / fs);
        const double weight = std::pow (magnitudeAt (weighting.shelf, z) * magnitudeAt (weighting.highPass, z), 2.0);
        weightSum += weight;

        double all = 0.0, left = 0.0, right = 0.0, mid = 0.0, side = 0.0;
        for (int i = 0; i < count; ++i)
        {
            if (skipped (bands[i]))
                continue;
            // The floor of 1e-9 (-180 dB) keeps log10 finite for a zero magnitude.
            const double d = 20.0 * std::log10 (std::max (cascadeMagnitudeAt (bands[i].design, z), 1.0e-9));
            all += d;
            switch (bands[i].placement)
            {
                // A Stereo band counts in both mid and side. The default case takes Side and any
                // other placement value.
                case placementStereo: mid += d; side += d; break;
                case placementLeft:   left += d; break;
                case placementRight:  right += d; break;
                case placementMid:    mid += d; break;
                default:              side += d; break;
            }
        }

        if (allStereo)
            accumulated += power (all) * weight;
        else
        {
            const double sideTerm = monoInput ? 0.0 : 0.1 * power (side);
            // Example, ignoring weight: a single flat +6 dB Left band gives (3.98 + 1) * (0.9 +
            // 0.1) * 0.5 = 2.49, which is about 3.96 dB.
            accumulated += (power (right) + power (left)) * (power (mid) * midWeight + sideTerm) * weight * 0.5;
        }
    }

    // The floors keep the division and the log finite, so the result never drops below -90 dB.
    return static_cast<float> (10.0 * std::log10 (std::max (accumulated / std::max (weightSum, 1.0e-12), 1.0e-9)));
}

} // namespace quirn

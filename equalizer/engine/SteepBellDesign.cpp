#include "SteepBellDesign.h"

#include "BandDesign.h"
#include "FilterSettings.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace quirn
{
namespace
{
constexpr double pi = 3.14159265358979323846;

/** Bilinear image of (s - zero)(s - conj zero) / ((s - pole)(s - conj pole)) with warp C. */
BiquadSection bilinearPair (std::complex<double> zero, std::complex<double> pole, double warp) noexcept
{
    const auto warpSquared = warp * warp;
    const auto zeroPower = std::norm (zero);
    const auto polePower = std::norm (pole);
    const auto w = warpSquared - 2.0 * pole.real() * warp + polePower;

    return { (warpSquared - 2.0 * zero.real() * warp + zeroPower) / w,
             2.0 * (zeroPower - warpSquared) / w,
             (warpSquared + 2.0 * zero.real() * warp + zeroPower) / w,
             2.0 * (polePower - warpSquared) / w,
             (warpSquared + 2.0 * pole.real() * warp + polePower) / w };
}

/** One of the two band-pass images of a low-pass prototype root. */
std::complex<double> bandRoot (std::complex<double> root, double bandwidth, double sign) noexcept
{
    const auto scaled = root * bandwidth;
    return (scaled + sign * std::sqrt (scaled * scaled - 4.0)) / 2.0;
}
} // namespace

CoefficientSet designSteepBell (double frequency, double gainDb, double q, int bellSlopeIndex,
                                double sampleRate) noexcept
{
    const auto slope = bellSlopeDbPerOctave (bellSlopeIndex);

    if (slope <= 12 || std::abs (gainDb) < 1e-4 || ! isUsableSampleRate (sampleRate))
        return designFilter (FilterType::bell, frequency, gainDb, q, 1, sampleRate);

    CoefficientSet set;
    resetCoefficientSet (set);

    const auto order = std::clamp (slope / 12, 2, 8);
    const auto fc = clampFrequency (frequency, sampleRate);
    const auto qc = clampQ (q);

    const auto octaves = 2.0 * std::asinh (1.0 / (2.0 * qc)) / std::log (2.0);
    const auto bandwidth = std::pow (2.0, octaves / 2.0) - std::pow (2.0, -octaves / 2.0);

    const auto linearGain = std::pow (10.0, gainDb / 20.0);
    const auto poleRadius = std::pow (linearGain, -1.0 / (2.0 * order));
    const auto zeroRadius = std::pow (linearGain, 1.0 / (2.0 * order));
    const auto warp = 1.0 / std::tan (pi * fc / sampleRate);

    for (int i = 1; i <= order / 2; ++i)
    {
        const auto theta = (2 * i - 1) * pi / (2.0 * order);
        const std::complex<double> direction (-std::sin (theta), std::cos (theta));
        const auto pole = poleRadius * direction;
        const auto zero = zeroRadius * direction;

        for (const auto sign : { 1.0, -1.0 })
            addSection (set, bilinearPair (bandRoot (zero, bandwidth, sign), bandRoot (pole, bandwidth, sign), warp));
    }

    if (order % 2 == 1)
    {
        const auto warpSquared = warp * warp;
        const auto fd = warpSquared + poleRadius * bandwidth * warp + 1.0;
        addSection (set, { (warpSquared + zeroRadius * bandwidth * warp + 1.0) / fd,
                           2.0 * (1.0 - warpSquared) / fd,
                           (warpSquared - zeroRadius * bandwidth * warp + 1.0) / fd,
                           2.0 * (1.0 - warpSquared) / fd,
                           (warpSquared - poleRadius * bandwidth * warp + 1.0) / fd });
    }

    return set;
}

} // namespace quirn

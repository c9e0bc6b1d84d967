#include "SteepBellDesign.h"

#include "BandDesign.h"
#include "ButterworthAngles.h"
#include "ComplexArithmetic.h"
#include "FilterSettings.h"
#include "NormalisedSection.h"
#include "PowerOfTen.h"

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
    const auto zeroPower = squaredMagnitude (zero);
    const auto polePower = squaredMagnitude (pole);

    return normalisedSection (warpSquared - 2.0 * zero.real() * warp + zeroPower, 2.0 * (zeroPower - warpSquared),
                              warpSquared + 2.0 * zero.real() * warp + zeroPower,
                              warpSquared - 2.0 * pole.real() * warp + polePower, 2.0 * (polePower - warpSquared),
                              warpSquared + 2.0 * pole.real() * warp + polePower);
}

/** The two band-pass images (P beta +- sqrt (P^2 beta^2 - 4)) / 2 of a low-pass prototype root P. */
struct BandRoots
{
    std::complex<double> upper, lower;
};

BandRoots bandRoots (std::complex<double> root, double bandwidth) noexcept
{
    const auto scaled = root * bandwidth;
    const auto spread = principalSqrt (scaled * scaled - 4.0);
    return { (scaled + spread) / 2.0, (scaled - spread) / 2.0 };
}
} // namespace

CoefficientSet designSteepBell (double frequency, double gainDb, double q, int bellSlopeIndex,
                                double sampleRate) noexcept
{
    const auto slope = bellSlopeDbPerOctave (bellSlopeIndex);

    if (slope <= 12 || std::abs (gainDb) < 1e-4 || ! isUsableSampleRate (sampleRate))
        return designFilter (FilterType::bell, frequency, gainDb, q, 1, sampleRate);

    CoefficientSet set;   // constructed in the reset state

    const auto order = std::clamp (slope / 12, 2, 8);
    const auto fc = clampFrequency (frequency, sampleRate);
    const auto qc = clampQ (q);

    // The bandwidth between the half-gain points, 2^(BW/2) - 2^(-BW/2) with BW = 2 asinh (1/(2Q)) / ln 2
    // octaves, is 2 sinh (asinh (1/(2Q))) = 1/Q.
    const auto bandwidth = 1.0 / qc;

    // Prototype radii G^(-1/(2M)) and G^(1/(2M)): powers of ten of the gain and each other's inverse.
    const auto poleRadius = powerOfTen (-gainDb / (40.0 * order));
    const auto zeroRadius = 1.0 / poleRadius;
    const auto warp = 1.0 / std::tan (pi * fc / sampleRate);

    for (int i = 1; i <= order / 2; ++i)
    {
        const auto step = 2 * i - 1;
        const std::complex<double> direction (-butterworthSine (order, step), butterworthCosine (order, step));
        const auto poles = bandRoots (poleRadius * direction, bandwidth);
        const auto zeros = bandRoots (zeroRadius * direction, bandwidth);

        addSection (set, bilinearPair (zeros.upper, poles.upper, warp));
        addSection (set, bilinearPair (zeros.lower, poles.lower, warp));
    }

    if (order % 2 == 1)
    {
        const auto warpSquared = warp * warp;
        const auto zeroTerm = zeroRadius * bandwidth * warp;
        const auto poleTerm = poleRadius * bandwidth * warp;
        addSection (set, normalisedSection (warpSquared + zeroTerm + 1.0, 2.0 * (1.0 - warpSquared),
                                            warpSquared - zeroTerm + 1.0, warpSquared + poleTerm + 1.0,
                                            2.0 * (1.0 - warpSquared), warpSquared - poleTerm + 1.0));
    }

    return set;
}

} // namespace quirn

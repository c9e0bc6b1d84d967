/*
 * Builds the coefficients of both biquad stages by the bilinear transform. Each coefficient is
 * divided by a0, so Stage::process works with a0 = 1.
 */
#include "KWeighting.h"

#include <cmath>

namespace kalvo
{
void KWeighting::design (double sampleRate) noexcept
{
    constexpr double pi = 3.14159265358979323846;
    {
        // The tangent prewarps the stage's frequency for the bilinear transform; sampleRate must
        // be positive.
        const auto k = std::tan (pi * 1681.974450955533 / sampleRate);
        const auto vh = std::pow (10.0, 3.999843853973347 / 20.0);
        const auto vb = std::pow (vh, 0.4996667741545416);
        const auto q = 0.7071752369554196;
        const auto a0 = 1.0 + k / q + k * k;
        shelf.b0 = (vh + vb * k / q + k * k) / a0;
        shelf.b1 = 2.0 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / q + k * k) / a0;
        shelf.a1 = 2.0 * (k * k - 1.0) / a0;
        shelf.a2 = (1.0 - k / q + k * k) / a0;
    }
    {
        const auto k = std::tan (pi * 38.13547087602444 / sampleRate);
        const auto q = 0.5003270373238773;
        const auto a0 = 1.0 + k / q + k * k;
        // The fixed numerator 1, -2, 1 places a double zero at DC.
        highPass.b0 = 1.0;
        highPass.b1 = -2.0;
        highPass.b2 = 1.0;
        highPass.a1 = 2.0 * (k * k - 1.0) / a0;
        highPass.a2 = (1.0 - k / q + k * k) / a0;
    }
    // States left over from the previous coefficients would otherwise disturb the newly designed
    // filter.
    reset();
}

void KWeighting::reset() noexcept
{
    // s1 and s2 are the two state registers of the transposed direct form in Stage::process; one
    // pair is kept for each channel.
    for (int ch = 0; ch < 2; ++ch)
    {
        shelf.s1[ch] = shelf.s2[ch] = 0.0;
        highPass.s1[ch] = highPass.s2[ch] = 0.0;
    }
}
}

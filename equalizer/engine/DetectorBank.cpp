#include "equalizer/engine/DetectorBank.h"

#include "equalizer/engine/PeakFollower.h"

#include <algorithm>
#include <cstdint>
#include <emmintrin.h>

namespace quirn
{

namespace
{
constexpr int lanes = 2 * DetectorBank::maxBands;
constexpr int vectors = lanes / 4;
constexpr int leftPlacement = 1, rightPlacement = 2;

// Per lane (band, channel): the band's Svf; lanes without a channel hold zeros.
struct SvfLanes
{
    alignas (16) float a1[lanes], a2[lanes], a3[lanes], m0[lanes], m1[lanes], m2[lanes];
    alignas (16) float state1[lanes], state2[lanes];
    // All bits set where the lane carries a channel.
    alignas (16) std::int32_t used[lanes];
};

// std::max (a, b) in every lane: b where a < b, else a (so a NaN in a stays).
inline __m128 firstUnlessLess (__m128 a, __m128 b)
{
    const __m128 less = _mm_cmplt_ps (a, b);
    return _mm_or_ps (_mm_and_ps (less, b), _mm_andnot_ps (less, a));
}

// stepSvf in four lanes, with the same operations in the same order; returns |output|.
inline __m128 stepLanes (SvfLanes& svf, int lane, __m128 x)
{
    const auto at = [lane] (const float* values) { return _mm_load_ps (values + lane); };
    const __m128 s1 = at (svf.state1), s2 = at (svf.state2), a2 = at (svf.a2);
    const __m128 e = _mm_sub_ps (x, s2);
    const __m128 band = _mm_add_ps (_mm_mul_ps (at (svf.a1), s1), _mm_mul_ps (a2, e));
    const __m128 low = _mm_add_ps (_mm_add_ps (s2, _mm_mul_ps (a2, s1)), _mm_mul_ps (at (svf.a3), e));
    const __m128 two = _mm_set1_ps (2.0f);
    _mm_store_ps (svf.state1 + lane, _mm_sub_ps (_mm_mul_ps (two, band), s1));
    _mm_store_ps (svf.state2 + lane, _mm_sub_ps (_mm_mul_ps (two, low), s2));
    const __m128 y = _mm_add_ps (_mm_add_ps (_mm_mul_ps (at (svf.m0), x), _mm_mul_ps (at (svf.m1), band)),
                                 _mm_mul_ps (at (svf.m2), low));
    return _mm_andnot_ps (_mm_set1_ps (-0.0f), y);
}
} // namespace

float* DetectorBank::add (BandState& band, int placement)
{
    if (count >= maxBands)
        return nullptr;
    bands[count] = &band;
    placements[count] = placement;
    return &inputs[0][2 * count++];
}

void DetectorBank::run (int numFrames, bool stereoInput)
{
    const int n = std::min (numFrames, maxFrames);
    SvfLanes svf {};
    alignas (16) float envelope[maxBands] {}, attack[maxBands] {}, release[maxBands] {};
    alignas (16) std::int32_t rightFirst[maxBands] {};
    for (int b = 0; b < count; ++b)
    {
        const auto& band = *bands[b];
        const auto& c = band.detector.coefficients;
        for (int channel = 0; channel < 2; ++channel)
        {
            const int lane = 2 * b + channel;
            const bool used = stereoInput ? placements[b] != (channel == 0 ? rightPlacement : leftPlacement) : channel == 0;
            svf.used[lane] = used ? -1 : 0;
            if (! used)
                continue;
            svf.a1[lane] = c.a1;
            svf.a2[lane] = c.a2;
            svf.a3[lane] = c.a3;
            svf.m0[lane] = c.m0;
            svf.m1[lane] = c.m1;
            svf.m2[lane] = c.m2;
            svf.state1[lane] = band.detector.state1[channel];
            svf.state2[lane] = band.detector.state2[channel];
        }
        envelope[b] = band.envelope;
        attack[b] = band.attackCoefficient;
        release[b] = band.releaseCoefficient;
        rightFirst[b] = stereoInput && placements[b] == rightPlacement ? -1 : 0;
    }

    // Only the groups of four bands that hold a band run.
    const int used = 2 * ((count + 3) / 4);
    for (int j = 0; j < n; ++j)
    {
        // A lane without a channel sees silence and stays at rest, so its level is exactly 0.
        __m128 level[vectors];
        for (int v = 0; v < used; ++v)
        {
            const __m128 carries = _mm_castsi128_ps (_mm_load_si128 (reinterpret_cast<const __m128i*> (svf.used + 4 * v)));
            level[v] = stepLanes (svf, 4 * v, _mm_and_ps (carries, _mm_load_ps (inputs[j] + 4 * v)));
        }
        // Four bands at a time: the louder channel, the used one of a one-channel band taken
        // first so that even a NaN comes through as that channel alone gives it; then the
        // peak follower.
        for (int v = 0; v < used; v += 2)
        {
            const __m128 lefts = _mm_shuffle_ps (level[v], level[v + 1], _MM_SHUFFLE (2, 0, 2, 0));
            const __m128 rights = _mm_shuffle_ps (level[v], level[v + 1], _MM_SHUFFLE (3, 1, 3, 1));
            const int b = 2 * v;
            const __m128 swap = _mm_castsi128_ps (_mm_load_si128 (reinterpret_cast<const __m128i*> (rightFirst + b)));
            const __m128 first = _mm_or_ps (_mm_and_ps (swap, rights), _mm_andnot_ps (swap, lefts));
            const __m128 second = _mm_or_ps (_mm_and_ps (swap, lefts), _mm_andnot_ps (swap, rights));
            const __m128 louder = firstUnlessLess (first, second);
            const __m128 env = _mm_load_ps (envelope + b);
            const __m128 rising = _mm_cmplt_ps (env, louder);
            const __m128 coefficient = _mm_or_ps (_mm_and_ps (rising, _mm_load_ps (attack + b)),
                                                  _mm_andnot_ps (rising, _mm_load_ps (release + b)));
            _mm_store_ps (envelope + b, _mm_add_ps (louder, _mm_mul_ps (_mm_sub_ps (env, louder), coefficient)));
        }
    }

    for (int b = 0; b < count; ++b)
    {
        auto& band = *bands[b];
        for (int channel = 0; channel < 2; ++channel)
        {
            const int lane = 2 * b + channel;
            if (svf.used[lane] != 0)
            {
                band.detector.state1[channel] = svf.state1[lane];
                band.detector.state2[channel] = svf.state2[lane];
            }
        }
        band.envelope = settleEnvelope (envelope[b]);
    }
}

} // namespace quirn

#include "equalizer/engine/DetectorLanes.h"

#include <immintrin.h>

#include "equalizer/engine/InstructionSetSwitch.h"

// Called only on CPUs that report AVX-512; the detectors give the bits of the baseline path.
QUIRN_BUILD_FOR ("avx512f")

namespace quirn
{

namespace
{
__mmask16 maskOf (const std::int32_t* bits)
{
    return _mm512_cmpneq_epi32_mask (_mm512_load_si512 (bits), _mm512_setzero_si512());
}

// Sixteen lanes of Svf, held in registers across the frames.
struct SvfLanes
{
    __m512 a1, a2, a3, m0, m1, m2, state1, state2;
    __mmask16 used;

    SvfLanes (const DetectorLanes& svf, int lane)
    {
        const auto at = [lane] (const float* values) { return _mm512_load_ps (values + lane); };
        a1 = at (svf.a1), a2 = at (svf.a2), a3 = at (svf.a3), m0 = at (svf.m0), m1 = at (svf.m1), m2 = at (svf.m2);
        state1 = at (svf.state1), state2 = at (svf.state2);
        used = maskOf (svf.used + lane);
    }

    void store (DetectorLanes& svf, int lane) const
    {
        _mm512_store_ps (svf.state1 + lane, state1);
        _mm512_store_ps (svf.state2 + lane, state2);
    }

    // stepSvf on the used lanes of input, with the same operations in the same order; returns |output|.
    __m512 step (const float* input)
    {
        const __m512 x = _mm512_maskz_mov_ps (used, _mm512_load_ps (input));
        const __m512 s1 = state1, s2 = state2;
        const __m512 e = _mm512_sub_ps (x, s2);
        const __m512 band = _mm512_add_ps (_mm512_mul_ps (a1, s1), _mm512_mul_ps (a2, e));
        const __m512 low = _mm512_add_ps (_mm512_add_ps (s2, _mm512_mul_ps (a2, s1)), _mm512_mul_ps (a3, e));
        const __m512 two = _mm512_set1_ps (2.0f);
        state1 = _mm512_sub_ps (_mm512_mul_ps (two, band), s1);
        state2 = _mm512_sub_ps (_mm512_mul_ps (two, low), s2);
        const __m512 y = _mm512_add_ps (_mm512_add_ps (_mm512_mul_ps (m0, x), _mm512_mul_ps (m1, band)), _mm512_mul_ps (m2, low));
        return _mm512_castsi512_ps (_mm512_and_epi32 (_mm512_castps_si512 (y), _mm512_set1_epi32 (0x7fffffff)));
    }
};

// The bank's frames through V vectors of sixteen lanes (eight bands each).
template <int V>
void runLanes (DetectorLanes& svf, const float* inputs, int numFrames)
{
    SvfLanes lanes[2] { SvfLanes (svf, 0), SvfLanes (svf, V > 1 ? 16 : 0) };
    const __mmask16 swap = maskOf (svf.rightFirst);
    const __m512i evens = _mm512_set_epi32 (30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0);
    const __m512i odds = _mm512_set_epi32 (31, 29, 27, 25, 23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1);
    const __m512 attack = _mm512_load_ps (svf.attack), release = _mm512_load_ps (svf.release);
    __m512 env = _mm512_load_ps (svf.envelope);
    for (int j = 0; j < numFrames; ++j)
    {
        const float* frame = inputs + j * DetectorLanes::lanes;
        __m512 level[2] { _mm512_setzero_ps(), _mm512_setzero_ps() };
        for (int v = 0; v < V; ++v)
            level[v] = lanes[v].step (frame + 16 * v);
        // std::max of the two channels (b where a < b, else a, so a NaN of the first stays),
        // then the peak follower, for all sixteen bands.
        const __m512 lefts = _mm512_permutex2var_ps (level[0], evens, level[1]);
        const __m512 rights = _mm512_permutex2var_ps (level[0], odds, level[1]);
        const __m512 first = _mm512_mask_blend_ps (swap, lefts, rights);
        const __m512 second = _mm512_mask_blend_ps (swap, rights, lefts);
        const __m512 louder = _mm512_mask_blend_ps (_mm512_cmp_ps_mask (first, second, _CMP_LT_OQ), first, second);
        const __m512 coefficient = _mm512_mask_blend_ps (_mm512_cmp_ps_mask (env, louder, _CMP_LT_OQ), release, attack);
        env = _mm512_add_ps (louder, _mm512_mul_ps (_mm512_sub_ps (env, louder), coefficient));
    }
    for (int v = 0; v < V; ++v)
        lanes[v].store (svf, 16 * v);
    _mm512_store_ps (svf.envelope, env);
}
} // namespace

void runDetectorLanesAvx512 (DetectorLanes& svf, const float* inputs, int numFrames, int groups)
{
    if (groups > 2)
        runLanes<2> (svf, inputs, numFrames);
    else
        runLanes<1> (svf, inputs, numFrames);
}

} // namespace quirn

QUIRN_END_BUILD_FOR

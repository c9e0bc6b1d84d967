#include "equalizer/engine/DetectorLanes.h"

#include <immintrin.h>

#include "equalizer/engine/InstructionSetSwitch.h"

// Called only on CPUs that report AVX2; the detectors give the bits of the baseline path.
QUIRN_BUILD_FOR ("avx2")

namespace quirn
{

namespace
{
__m256 loadMask (const std::int32_t* bits) { return _mm256_castsi256_ps (_mm256_load_si256 (reinterpret_cast<const __m256i*> (bits))); }

// stepSvf in eight lanes, with the same operations in the same order, on states held in
// registers; returns |output|.
__m256 stepLanes (const DetectorLanes& svf, int lane, __m256 x, __m256& s1, __m256& s2)
{
    const auto at = [lane] (const float* values) { return _mm256_load_ps (values + lane); };
    const __m256 a2 = at (svf.a2);
    const __m256 e = _mm256_sub_ps (x, s2);
    const __m256 band = _mm256_add_ps (_mm256_mul_ps (at (svf.a1), s1), _mm256_mul_ps (a2, e));
    const __m256 low = _mm256_add_ps (_mm256_add_ps (s2, _mm256_mul_ps (a2, s1)), _mm256_mul_ps (at (svf.a3), e));
    const __m256 two = _mm256_set1_ps (2.0f);
    s1 = _mm256_sub_ps (_mm256_mul_ps (two, band), s1);
    s2 = _mm256_sub_ps (_mm256_mul_ps (two, low), s2);
    const __m256 y = _mm256_add_ps (_mm256_add_ps (_mm256_mul_ps (at (svf.m0), x), _mm256_mul_ps (at (svf.m1), band)),
                                    _mm256_mul_ps (at (svf.m2), low));
    return _mm256_andnot_ps (_mm256_set1_ps (-0.0f), y);
}

// The even (or odd) lanes of a and b, in lane order: the left (or right) levels of eight bands.
__m256 channelOf (__m256 a, __m256 b, bool right)
{
    const __m256 picked = right ? _mm256_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1)) : _mm256_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0));
    return _mm256_castpd_ps (_mm256_permute4x64_pd (_mm256_castps_pd (picked), _MM_SHUFFLE (3, 1, 2, 0)));
}

// The bank's frames through V vectors of eight lanes (four bands each).
template <int V>
void runLanes (DetectorLanes& svf, const float* inputs, int numFrames)
{
    constexpr int vectors = 2 * ((V + 1) / 2);
    __m256 s1[vectors], s2[vectors], env[vectors / 2];
    for (int v = 0; v < vectors; ++v)
    {
        s1[v] = _mm256_load_ps (svf.state1 + 8 * v);
        s2[v] = _mm256_load_ps (svf.state2 + 8 * v);
    }
    for (int v = 0; v < vectors; v += 2)
        env[v / 2] = _mm256_load_ps (svf.envelope + 4 * v);
    for (int j = 0; j < numFrames; ++j)
    {
        const float* frame = inputs + j * DetectorLanes::lanes;
        __m256 level[vectors] {};
        for (int v = 0; v < V; ++v)
            level[v] = stepLanes (svf, 8 * v, _mm256_and_ps (loadMask (svf.used + 8 * v), _mm256_load_ps (frame + 8 * v)), s1[v], s2[v]);
        // Eight bands at a time: std::max of the two channels (b where a < b, else a, so a NaN
        // of the first stays), then the peak follower.
        for (int v = 0; v < V; v += 2)
        {
            const int b = 4 * v;
            const __m256 lefts = channelOf (level[v], level[v + 1], false), rights = channelOf (level[v], level[v + 1], true);
            const __m256 swap = loadMask (svf.rightFirst + b);
            const __m256 first = _mm256_blendv_ps (lefts, rights, swap), other = _mm256_blendv_ps (rights, lefts, swap);
            const __m256 louder = _mm256_blendv_ps (first, other, _mm256_cmp_ps (first, other, _CMP_LT_OQ));
            const __m256 e = env[v / 2];
            const __m256 coefficient = _mm256_blendv_ps (_mm256_load_ps (svf.release + b), _mm256_load_ps (svf.attack + b),
                                                         _mm256_cmp_ps (e, louder, _CMP_LT_OQ));
            env[v / 2] = _mm256_add_ps (louder, _mm256_mul_ps (_mm256_sub_ps (e, louder), coefficient));
        }
    }
    for (int v = 0; v < V; ++v)
    {
        _mm256_store_ps (svf.state1 + 8 * v, s1[v]);
        _mm256_store_ps (svf.state2 + 8 * v, s2[v]);
    }
    for (int v = 0; v < V; v += 2)
        _mm256_store_ps (svf.envelope + 4 * v, env[v / 2]);
}
} // namespace

void runDetectorLanesAvx2 (DetectorLanes& svf, const float* inputs, int numFrames, int groups)
{
    switch (groups)
    {
        case 1: runLanes<1> (svf, inputs, numFrames); break;
        case 2: runLanes<2> (svf, inputs, numFrames); break;
        case 3: runLanes<3> (svf, inputs, numFrames); break;
        default: runLanes<4> (svf, inputs, numFrames); break;
    }
}

} // namespace quirn

QUIRN_END_BUILD_FOR

/*
 * Runs up to sixteen band detectors with baseline SSE2 instructions, four lanes per register.
 * runLanes keeps the Svf states and envelopes of the groups in use in registers for the whole run
 * and stores them back at the end, so DetectorLanes carries them from one run to the next. In each
 * frame, lanes whose used mask is zero get a zero input.
 */
#include "equalizer/engine/DetectorLanes.h"

#include <emmintrin.h>

namespace quirn
{

namespace
{
__m128 loadMask (const std::int32_t* bits) { return _mm_castsi128_ps (_mm_load_si128 (reinterpret_cast<const __m128i*> (bits))); }

// SSE2 has no blend instruction, so this uses a bitwise blend. It is exact only when every mask
// lane is all bits set or all zero, as the compare results and the used and rightFirst tables are.
__m128 select (__m128 mask, __m128 whereSet, __m128 elsewhere)
{
    return _mm_or_ps (_mm_and_ps (mask, whereSet), _mm_andnot_ps (mask, elsewhere));
}

// stepSvf in four lanes, with the same operations in the same order, on states held in
// registers; returns |output|.
__m128 stepLanes (const DetectorLanes& svf, int lane, __m128 x, __m128& s1, __m128& s2)
{
    const auto at = [lane] (const float* values) { return _mm_load_ps (values + lane); };
    const __m128 a2 = at (svf.a2);
    const __m128 e = _mm_sub_ps (x, s2);
    const __m128 band = _mm_add_ps (_mm_mul_ps (at (svf.a1), s1), _mm_mul_ps (a2, e));
    const __m128 low = _mm_add_ps (_mm_add_ps (s2, _mm_mul_ps (a2, s1)), _mm_mul_ps (at (svf.a3), e));
    const __m128 two = _mm_set1_ps (2.0f);
    s1 = _mm_sub_ps (_mm_mul_ps (two, band), s1);
    s2 = _mm_sub_ps (_mm_mul_ps (two, low), s2);
    const __m128 y = _mm_add_ps (_mm_add_ps (_mm_mul_ps (at (svf.m0), x), _mm_mul_ps (at (svf.m1), band)),
                                 _mm_mul_ps (at (svf.m2), low));
    // Clearing the sign bit gives |y| without a compare, so a NaN stays a NaN.
    return _mm_andnot_ps (_mm_set1_ps (-0.0f), y);
}

// The bank's frames through the first 2G vectors of four lanes (G groups of four bands).
template <int G>
void runLanes (DetectorLanes& svf, const float* inputs, int numFrames)
{
    // Each group of four bands fills eight interleaved lanes (left, right), so it needs two
    // vectors. For example, G = 3 gives six vectors covering lanes 0 to 23, which are bands 0 to
    // 11.
    constexpr int vectors = 2 * G;
    __m128 s1[vectors], s2[vectors], env[G];
    for (int v = 0; v < vectors; ++v)
    {
        s1[v] = _mm_load_ps (svf.state1 + 4 * v);
        s2[v] = _mm_load_ps (svf.state2 + 4 * v);
    }
    for (int g = 0; g < G; ++g)
        env[g] = _mm_load_ps (svf.envelope + 4 * g);
    for (int j = 0; j < numFrames; ++j)
    {
        const float* frame = inputs + j * DetectorLanes::lanes;
        __m128 level[vectors];
        for (int v = 0; v < vectors; ++v)
            level[v] = stepLanes (svf, 4 * v, _mm_and_ps (loadMask (svf.used + 4 * v), _mm_load_ps (frame + 4 * v)), s1[v], s2[v]);
        // Four bands at a time: std::max of the two channels (b where a < b, else a, so a NaN
        // of the first stays), then the peak follower.
        for (int g = 0; g < G; ++g)
        {
            const int b = 4 * g;
            // level[2g] holds (L0 R0 L1 R1) and level[2g+1] holds (L2 R2 L3 R3) for the group's
            // bands. The even picks give (L0 L1 L2 L3), and the odd picks on the next line give
            // the rights.
            const __m128 lefts = _mm_shuffle_ps (level[2 * g], level[2 * g + 1], _MM_SHUFFLE (2, 0, 2, 0));
            const __m128 rights = _mm_shuffle_ps (level[2 * g], level[2 * g + 1], _MM_SHUFFLE (3, 1, 3, 1));
            const __m128 swap = loadMask (svf.rightFirst + b);
            const __m128 first = select (swap, rights, lefts), second = select (swap, lefts, rights);
            // The compare is false whenever either side is NaN, so first is kept. This is why
            // rightFirst puts a right-only band's right lane into first.
            const __m128 louder = select (_mm_cmplt_ps (first, second), second, first);
            const __m128 coefficient = select (_mm_cmplt_ps (env[g], louder), _mm_load_ps (svf.attack + b),
                                               _mm_load_ps (svf.release + b));
            // This moves the envelope toward louder by the chosen coefficient. For example, with
            // env 0.2, louder 0.6 and attack 0.9, the result is 0.6 + (0.2 - 0.6) x 0.9 = 0.24.
            env[g] = _mm_add_ps (louder, _mm_mul_ps (_mm_sub_ps (env[g], louder), coefficient));
        }
    }
    for (int v = 0; v < vectors; ++v)
    {
        _mm_store_ps (svf.state1 + 4 * v, s1[v]);
        _mm_store_ps (svf.state2 + 4 * v, s2[v]);
    }
    for (int g = 0; g < G; ++g)
        _mm_store_ps (svf.envelope + 4 * g, env[g]);
}
} // namespace

void runDetectorLanesSse2 (DetectorLanes& svf, const float* inputs, int numFrames, int groups)
{
    // DetectorBank passes (count + 3) / 4, which is 1 to 4. The default case runs all four groups.
    switch (groups)
    {
        case 1: runLanes<1> (svf, inputs, numFrames); break;
        case 2: runLanes<2> (svf, inputs, numFrames); break;
        case 3: runLanes<3> (svf, inputs, numFrames); break;
        default: runLanes<4> (svf, inputs, numFrames); break;
    }
}

} // namespace quirn

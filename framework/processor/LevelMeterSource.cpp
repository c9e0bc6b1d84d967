#include "LevelMeterSource.h"

#include "VectorClones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace kalvo
{
// Named rather than anonymous: Clang takes the versions of measure for unused otherwise.
namespace meterLanes
{
struct BlockStatistics
{
    float largestSquare = 0.0f;
    float sumSquares = 0.0f;
};

// The peak is taken from the squares the sum needs anyway: the square root of a float's rounded
// square is its magnitude again, exactly, for every magnitude from 2^-63 to 2^64 (beyond them
// the square leaves the float range, far outside any signal), and the reader takes that root.
// A NaN makes the sum NaN, as nothing else can, and then counts as an infinite peak.
inline BlockStatistics statisticsOf (float largestSquare, float sumSquares) noexcept
{
    return { std::isnan (sumSquares) ? std::numeric_limits<float>::infinity() : largestSquare, sumSquares };
}

// Sample i of a channel joins lane i mod 32: enough independent sums that the adder is kept
// busy instead of waiting on its own latency.
constexpr int lanes = 32;

#if defined(__GNUC__)
// The lanes are held in vectors of the target's width and folded in a fixed order, so that every
// machine measures alike.
template <int width> struct Vectors;
template <> struct Vectors<4> { using Lanes = float __attribute__ ((vector_size (16))); };
template <> struct Vectors<8> { using Lanes = float __attribute__ ((vector_size (32))); };
template <> struct Vectors<16> { using Lanes = float __attribute__ ((vector_size (64))); };
template <int width> using Lanes = typename Vectors<width>::Lanes;

// By reference: a wide vector passed by value would change the calling convention between
// targets. The form of a single maximum instruction; a NaN's lane is overruled by the sum.
template <typename Vector>
__attribute__ ((always_inline)) inline void keepLarger (Vector& a, const Vector& b) noexcept { a = a > b ? a : b; }

// The same choice for squares, made on their bits: a square is never negative, so its bits
// order as the values do (a NaN's too lie above every number, and the sum overrules it
// anyway). Where the target has the unsigned maximum, it runs on more of the vector ports
// than the float one, which competes with the sum for its ports.
template <int width> struct Bits;
template <> struct Bits<8> { using Lanes = unsigned int __attribute__ ((vector_size (32))); };
template <> struct Bits<16> { using Lanes = unsigned int __attribute__ ((vector_size (64))); };

template <int width>
__attribute__ ((always_inline)) inline void keepLargerSquare (Lanes<width>& a, const Lanes<width>& b) noexcept
{
    if constexpr (width >= 8)
    {
        using BitLanes = typename Bits<width>::Lanes;
        const auto bitsA = __builtin_bit_cast (BitLanes, a), bitsB = __builtin_bit_cast (BitLanes, b);
        a = __builtin_bit_cast (Lanes<width>, bitsA > bitsB ? bitsA : bitsB);
    }
    else
    {
        keepLarger (a, b);
    }
}

/** One channel's lanes in lane order, in vectors of width: the largest square and the sum of squares. */
template <int width>
struct ChannelLanes
{
    static constexpr int parts = lanes / width;
    Lanes<width> peaks[parts];
    Lanes<width> sums[parts];
};

/** Runs each lane over the whole rounds of 32 samples, heldParts vectors of lanes per channel at
    a time (as many as the target's registers hold). */
template <int width, int numChannels, int heldParts>
__attribute__ ((always_inline)) inline void accumulateLanes (const float* const* x, int whole, ChannelLanes<width> (&result)[numChannels]) noexcept
{
    for (int first = 0; first < ChannelLanes<width>::parts; first += heldParts)
    {
        Lanes<width> peaks[numChannels][heldParts];
        Lanes<width> sums[numChannels][heldParts];
        for (int ch = 0; ch < numChannels; ++ch)
            for (int part = 0; part < heldParts; ++part)
            {
                peaks[ch][part] = Lanes<width> {};
                sums[ch][part] = Lanes<width> {};
            }
        for (int i = 0; i < whole; i += lanes)
            for (int ch = 0; ch < numChannels; ++ch)
                for (int part = 0; part < heldParts; ++part)
                {
                    Lanes<width> v;
                    std::memcpy (&v, x[ch] + i + (first + part) * width, sizeof (v));
                    const auto square = v * v;
                    keepLargerSquare<width> (peaks[ch][part], square);
                    sums[ch][part] += square;
                }
        for (int ch = 0; ch < numChannels; ++ch)
            for (int part = 0; part < heldParts; ++part)
            {
                result[ch].peaks[first + part] = peaks[ch][part];
                result[ch].sums[first + part] = sums[ch][part];
            }
    }
}

/** The lower or upper half of a vector's lanes, in order, into a vector of half the width (by
    reference, as keepLarger, so that no wide vector is returned). */
template <bool upper, typename Vector, typename Half, std::size_t... k>
__attribute__ ((always_inline)) inline void takeHalf (const Vector& v, Half& half, std::index_sequence<k...>) noexcept
{
    half = __builtin_shufflevector (v, v, (upper ? k + sizeof... (k) : k)...);
}

template <bool upper, int width, typename Vector, typename Half>
__attribute__ ((always_inline)) inline void takeHalf (const Vector& v, Half& half) noexcept
{
    takeHalf<upper> (v, half, std::make_index_sequence<width / 2> {});
}

/** Folds the upper half of a vector's lanes onto its lower half until four remain, in registers:
    a round trip through memory would read back narrower than it stored, which stalls. */
template <int width>
__attribute__ ((always_inline)) inline ChannelLanes<4> foldVector (const Lanes<width>& peaks, const Lanes<width>& sums) noexcept
{
    if constexpr (width == 4)
    {
        return { { peaks }, { sums } };
    }
    else
    {
        Lanes<width / 2> lowerPeaks, upperPeaks, lowerSums, upperSums;
        takeHalf<false, width> (peaks, lowerPeaks);
        takeHalf<true, width> (peaks, upperPeaks);
        takeHalf<false, width> (sums, lowerSums);
        takeHalf<true, width> (sums, upperSums);
        keepLarger (lowerPeaks, upperPeaks);
        lowerSums += upperSums;
        return foldVector<width / 2> (lowerPeaks, lowerSums);
    }
}

/** Folds the upper half of the lanes onto the lower half until four remain (lane k takes lane
    k + 16, then k + 8 and k + 4): the same steps per lane at every width. */
template <int width>
__attribute__ ((always_inline)) inline ChannelLanes<4> foldLanes (ChannelLanes<width>& c) noexcept
{
    for (int half = ChannelLanes<width>::parts / 2; half >= 1; half /= 2)
        for (int part = 0; part < half; ++part)
        {
            keepLarger (c.peaks[part], c.peaks[part + half]);
            c.sums[part] += c.sums[part + half];
        }
    return foldVector<width> (c.peaks[0], c.sums[0]);
}

template <int width, int numChannels, int heldParts>
__attribute__ ((always_inline)) inline void measureLanes (const float* const* x, int n, BlockStatistics* result) noexcept
{
    const auto whole = n - n % lanes;
    ChannelLanes<width> channels[numChannels];
    accumulateLanes<width, numChannels, heldParts> (x, whole, channels);
    // Unrolled, so that every channel's lanes stay in registers instead of being stored to be
    // indexed by the channel.
#pragma GCC unroll 2
    for (int ch = 0; ch < numChannels; ++ch)
    {
        // Locals: the result may lie beside the samples, for all the compiler knows, and each
        // store to it would wait on the one before.
        float largest = 0.0f, sum = 0.0f;
        for (int j = whole; j < n; ++j)
        {
            const auto square = x[ch][j] * x[ch][j];
            largest = std::max (largest, square);
            sum += square;
        }
        // The last four lanes join the tail's figures one by one.
        const auto last = foldLanes (channels[ch]);
        for (int k = 0; k < 4; ++k)
        {
            largest = std::max (largest, last.peaks[0][k]);
            sum += last.sums[0][k];
        }
        result[ch] = statisticsOf (largest, sum);
    }
}

/** Both channels side by side when the target's registers hold all their lanes, else one at a time. */
template <int width, int heldParts, bool channelsTogether>
__attribute__ ((always_inline)) inline void measureChannels (const float* const* x, int numChannels, int n, BlockStatistics* result) noexcept
{
    if (numChannels == 2 && channelsTogether)
    {
        measureLanes<width, 2, heldParts> (x, n, result);
        return;
    }
    for (int ch = 0; ch < numChannels; ++ch)
        measureLanes<width, 1, heldParts> (x + ch, n, result + ch);
}
#else
// Without vector extensions: one lane, in sample order.
void measureChannels (const float* const* x, int numChannels, int n, BlockStatistics* result) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        float largest = 0.0f, sum = 0.0f;
        for (int i = 0; i < n; ++i)
        {
            const auto square = x[ch][i] * x[ch][i];
            largest = std::max (largest, square);
            sum += square;
        }
        result[ch] = statisticsOf (largest, sum);
    }
}
#endif

#if defined(KALVO_VECTOR_VERSION)
KALVO_VECTOR_VERSION ("avx512f")
void measure (const float* const* x, int numChannels, int n, BlockStatistics* result) noexcept
{
    measureChannels<16, 2, true> (x, numChannels, n, result);
}

KALVO_VECTOR_VERSION ("avx2")
void measure (const float* const* x, int numChannels, int n, BlockStatistics* result) noexcept
{
    measureChannels<8, 4, false> (x, numChannels, n, result);
}

KALVO_VECTOR_VERSION ("default")
#endif
void measure (const float* const* x, int numChannels, int n, BlockStatistics* result) noexcept
{
#if defined(__GNUC__)
    measureChannels<4, 4, false> (x, numChannels, n, result);
#else
    measureChannels (x, numChannels, n, result);
#endif
}
}

void LevelMeterSource::combine (Figures& total, float largestSquare, float sumSquares, int numSamples) noexcept
{
    if (largestSquare > total.largestSquare)
        total.largestSquare = largestSquare;
    total.sumSquares += sumSquares;
    // Saturates instead of wrapping after hours of blocks that no reader took.
    total.numSamples = numSamples > std::numeric_limits<int>::max() - total.numSamples ? std::numeric_limits<int>::max()
                                                                                       : total.numSamples + numSamples;
}

void LevelMeterSource::accumulate (const juce::AudioBuffer<float>& buffer) noexcept
{
    const auto n = buffer.getNumSamples();
    const auto k = juce::jmin (buffer.getNumChannels(), 2);
    if (n <= 0 || k <= 0)
        return;
    meterLanes::BlockStatistics blocks[2];
    meterLanes::measure (buffer.getArrayOfReadPointers(), k, n, blocks);
    for (int ch = 0; ch < k; ++ch)
        publish (queues[ch], blocks[ch].largestSquare, blocks[ch].sumSquares, n);
    numChannels.store (k, std::memory_order_relaxed);
}

void LevelMeterSource::publish (ChannelQueue& queue, float largestSquare, float sumSquares, int numSamples) noexcept
{
    auto& waiting = queue.waiting;
    combine (waiting, largestSquare, sumSquares, numSamples);
    const auto next = queue.published.load (std::memory_order_relaxed);
    // Acquire: the reader has finished reading the slots it reports taken before they are reused.
    if (next - queue.taken.load (std::memory_order_acquire) >= (std::uint32_t) queueLength)
        return;
    auto& slot = queue.blocks[next % queueLength];
    slot.largestSquare.store (waiting.largestSquare, std::memory_order_relaxed);
    slot.sumSquares.store (waiting.sumSquares, std::memory_order_relaxed);
    slot.numSamples.store (waiting.numSamples, std::memory_order_relaxed);
    queue.published.store (next + 1, std::memory_order_release);
    waiting = {};
}

LevelMeterSource::Reading LevelMeterSource::take (int channel) noexcept
{
    auto& queue = queues[juce::jlimit (0, 1, channel)];
    const auto end = queue.published.load (std::memory_order_acquire);
    Figures f;
    for (auto next = queue.taken.load (std::memory_order_relaxed); next != end; ++next)
    {
        const auto& slot = queue.blocks[next % queueLength];
        combine (f, slot.largestSquare.load (std::memory_order_relaxed), slot.sumSquares.load (std::memory_order_relaxed),
                 slot.numSamples.load (std::memory_order_relaxed));
    }
    queue.taken.store (end, std::memory_order_release);
    return { std::sqrt (f.largestSquare), f.sumSquares, f.numSamples };
}
}

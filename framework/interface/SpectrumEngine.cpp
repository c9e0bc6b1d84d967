/*
 * Keeps the newest 4096 samples of one feed in a ring and turns them into log-spaced display
 * curves once per display frame. write fills the ring and counts arrivals. update uses that count
 * to decide whether the feed is live or stale: a live frame runs analyse once at least 512 new
 * samples are waiting and then updateCurves, while a stale frame lets fall fade the curves.
 * analyse leaves smoothed bin powers, decaying bin peaks and a prefix sum, which updateCurves and
 * findSpectralPeak read. setPoints must size the curves first, since update does nothing while
 * they are empty.
 */
#include "framework/interface/SpectrumEngine.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace kalvo
{
namespace
{
// An FFT runs only once this many new samples are waiting, so frames with smaller blocks keep
// easing toward the last analysis.
constexpr int minimumHop = 512;
constexpr double slopeReferenceHz = 1000.0;
constexpr float peakFallDbPerSecond = 9.0f;
constexpr float silentFallDbPerSecond = 150.0f;
// Presence falls from 1 to 0 in half a second once the feed is stale.
constexpr float presenceFallPerSecond = 2.0f;
// +300 dB: far above any display, far below the float range.
constexpr float maximumBinPower = 1.0e30f;
constexpr float minimumHoldSeconds = 0.12f, maximumHoldSeconds = 0.4f;
// 1.25 semitones either side of the asked frequency.
constexpr double peakSearchOctaves = 0.104167;

float toDb (float power) noexcept
{
    // The 1e-14 floor gives 10 × -14 = -140 dB, the same as floorDb, and keeps log10 away from
    // zero.
    return 10.0f * std::log10 (std::max (1.0e-14f, power));
}
}

SpectrumEngine::SpectrumEngine()
{
    juce::dsp::WindowingFunction<float>::fillWindowingTables (window.data(), (size_t) fftSize,
                                                              juce::dsp::WindowingFunction<float>::blackmanHarris,
                                                              false);
    // A sine's peak bin magnitude is its amplitude times half the window sum, so 2 / sum makes an
    // amplitude of 1 read 1, that is 0 dB.
    windowGain = 2.0f / std::accumulate (window.begin(), window.end(), 0.0f);
}

double SpectrumEngine::usableSampleRate (double sampleRate) noexcept
{
    // A zero, negative or NaN rate fails the comparison and becomes 1000 Hz, so the bin width
    // stays positive.
    return sampleRate >= 1000.0 ? sampleRate : 1000.0;
}

void SpectrumEngine::setPoints (float newMinFrequency, float newMaxFrequency, int pointCount)
{
    // A negative count leaves the curves empty, and update then returns false.
    pointCount = std::max (0, pointCount);
    // Resizing keeps existing values and adds new points at the floor.
    if (newMinFrequency == minFrequency && newMaxFrequency == maxFrequency && (size_t) pointCount == curve.size())
        return;
    minFrequency = newMinFrequency;
    maxFrequency = newMaxFrequency;
    curve.resize ((size_t) pointCount, floorDb);
    peakCurve.resize ((size_t) pointCount, floorDb);
}

void SpectrumEngine::write (const float* samples, int count)
{
    if (count <= 0)
        return;
    // Only the newest ring length of samples survives, so older ones need not be copied.
    const auto copied = std::min (count, fftSize);
    // The position advances as if every sample were written: writePosition 4000 with count 5000
    // copies samples 904 to 4999 from slot 808 and ends at 9000 % 4096 = 808.
    auto position = (writePosition + count - copied) % fftSize;
    for (int i = count - copied; i < count; ++i)
    {
        ring[(size_t) position] = samples[i];
        position = (position + 1) % fftSize;
    }
    writePosition = position;
    // Both counters saturate at 2^30, so they cannot overflow when update is not called for a long
    // time.
    samplesSinceFft = (int) std::min<long> ((long) samplesSinceFft + count, 1L << 30);
    samplesThisFrame = (int) std::min<long> ((long) samplesThisFrame + count, 1L << 30);
}

void SpectrumEngine::reset (int keep)
{
    keep = std::clamp (keep, 0, fftSize);
    // writePosition is the oldest slot, so this zeroes the oldest fftSize - keep samples and
    // leaves the newest keep.
    for (int i = 0; i < fftSize - keep; ++i)
        ring[(size_t) ((writePosition + i) % fftSize)] = 0.0f;
    samplesSinceFft = keep;
    std::fill (binPower.begin(), binPower.end(), 0.0f);
    std::fill (binPeak.begin(), binPeak.end(), 0.0f);
    std::fill (binPowerSum.begin(), binPowerSum.end(), 0.0);
    // With no valid spectrum, the next analyse takes raw power instead of blending it with the
    // cleared bins.
    spectrumValid = false;
}

void SpectrumEngine::restart()
{
    std::fill (curve.begin(), curve.end(), floorDb);
    std::fill (peakCurve.begin(), peakCurve.end(), floorDb);
    reset (0);
    samplesThisFrame = 0;
    stale = true;
    presence = 0.0f;
    // A large idle time keeps the feed well past any hold time until samples arrive.
    idleTime = 1000.0f;
}

bool SpectrumEngine::update (float dt, double sampleRate, const SpeedPreset& preset)
{
    if (curve.empty())
        return false;

    const auto arrived = samplesThisFrame;
    samplesThisFrame = 0;
    // The arrival gap decays with a 3 s time constant, so the hold shrinks again once blocks get
    // smaller.
    arrivalGap *= std::exp (-dt / 3.0f);

    if (arrived == 0)
    {
        idleTime += dt;
        if (stale)
            return fall (dt);
        // The hold grows with the recent gaps between arrivals, so that hosts with large blocks do not flicker.
        const auto hold = std::clamp (2.5f * arrivalGap, minimumHoldSeconds, maximumHoldSeconds);
        if (idleTime > hold)
        {
            stale = true;
            return fall (dt);
        }
    }
    else
    {
        // Once a feed has fully faded, it starts over from only the samples that just arrived.
        if (stale && presence <= 0.0f)
        {
            idleTime = 0.0f;
            reset (arrived);
        }
        else
        {
            // The silence before this arrival, capped at 0.5 s, raises the gap. The gap is
            // peak-held and then decays.
            arrivalGap = std::max (arrivalGap, std::min (idleTime, 0.5f));
            idleTime = 0.0f;
        }
        stale = false;
    }

    // A frame inside the hold time counts as live as well, so presence stays at 1 and the curves
    // keep easing.
    presence = 1.0f;
    const auto fs = usableSampleRate (sampleRate);
    if (samplesSinceFft >= minimumHop)
        analyse (fs, preset);
    if (! spectrumValid)
        return false;
    updateCurves (dt, fs, preset);
    return true;
}

void SpectrumEngine::analyse (double fs, const SpeedPreset& preset)
{
    // The hop is the real time since the last FFT in seconds, and it may be longer than 512
    // samples.
    const auto hop = (double) samplesSinceFft / fs;
    samplesSinceFft = 0;
    // Oldest sample first: the ring from the write position to its end, then from its start.
    const auto tail = (size_t) (fftSize - writePosition);
    std::transform (ring.begin() + writePosition, ring.end(), window.begin(), fftBuffer.begin(), std::multiplies<>());
    std::transform (ring.begin(), ring.begin() + writePosition, window.begin() + (std::ptrdiff_t) tail,
                    fftBuffer.begin() + (std::ptrdiff_t) tail, std::multiplies<>());
    // The frequency-only transform uses a buffer twice the FFT length. Only the first binCount
    // values are read back.
    std::fill (fftBuffer.begin() + fftSize, fftBuffer.end(), 0.0f);
    fft.performFrequencyOnlyForwardTransform (fftBuffer.data(), true);

    // Time constants follow the real hop, so the averaging does not depend on the host's block size.
    const auto a = spectrumValid ? (float) std::exp (-hop * 1000.0 / std::max (preset.binTimeMs, 1.0f)) : 0.0f;
    const auto peakFactor = (float) std::pow (10.0, -0.1 * peakFallDbPerSecond * hop);
    spectrumValid = true;
    // binPowerSum[k + 1] holds the sum of binPower[0] to binPower[k], which meanPower reads.
    binPowerSum[0] = 0.0;
    for (size_t k = 0; k < (size_t) binCount; ++k)
    {
        const auto magnitude = fftBuffer[k] * windowGain;
        // Power beyond the float range (or a signal that was no number) reads as the ceiling, so the average recovers.
        const auto power = magnitude * magnitude;
        binPower[k] = (power < maximumBinPower ? power : maximumBinPower) * (1.0f - a) + a * binPower[k];
        // Each bin's peak decays by peakFactor per hop but never drops below the current smoothed
        // power.
        binPeak[k] = std::max (peakFactor * binPeak[k], binPower[k]);
        binPowerSum[k + 1] = binPowerSum[k] + (double) binPower[k];
    }
}

float SpectrumEngine::interpolatedPower (double bin) const noexcept
{
    // The clamp keeps k + 1 inside the bins. For example, bin 10.25 gives 0.75 × p10 + 0.25 × p11.
    const auto x = std::clamp (bin, 0.0, (double) binCount - 2.0);
    const auto k = (size_t) x;
    return binPower[k] + (float) (x - (double) k) * (binPower[k + 1] - binPower[k]);
}

// Treats bin k as constant power over [k - 0.5, k + 0.5] and averages over [lo, hi]. For example,
// lo 10 and hi 12 give (0.5 p10 + p11 + 0.5 p12) / 2.
float SpectrumEngine::meanPower (double loBin, double hiBin) const noexcept
{
    constexpr auto last = (double) (binCount - 1);
    // The running sum up to x, linear inside a bin.
    auto runningSum = [this, last] (double x)
    {
        // Positions past the last bin add nothing more, and the min keeps k a valid index.
        const auto clamped = std::clamp (x, 0.0, last + 1.0);
        const auto k = (size_t) std::min (clamped, last);
        return binPowerSum[k] + (clamped - (double) k) * (double) binPower[k];
    };
    // Each bin is centred on its index, hence the half-bin shift.
    return (float) ((runningSum (hiBin + 0.5) - runningSum (loBin + 0.5)) / (hiBin - loBin));
}

void SpectrumEngine::updateCurves (float dt, double fs, const SpeedPreset& preset)
{
    // These are per-frame one-pole coefficients. The 0.1 ms floor keeps the division finite.
    const auto attack = std::exp (-dt * 1000.0f / std::max (preset.attackMs, 0.1f));
    const auto release = std::exp (-dt * 1000.0f / std::max (preset.releaseMs, 0.1f));
    // For example, smoothingOctaves of 1/12 gives 2^(1/24) ≈ 1.029 on each side of the centre.
    const auto halfWidth = std::pow (2.0, std::max (preset.smoothingOctaves, 0.0f) * 0.5);
    const auto binWidth = fs / fftSize;
    const auto pointCount = curve.size();
    // The points split the span into equal log bands. For example, 20 Hz to 20 kHz over 500 points
    // steps by 1000^(1/500) each.
    const auto pointStep = std::pow ((double) maxFrequency / minFrequency, 1.0 / (double) pointCount);
    const auto halfStep = std::sqrt (pointStep);

    auto lowEdge = (double) minFrequency;
    for (size_t i = 0; i < pointCount; ++i)
    {
        // Each edge comes from minFrequency directly, so rounding does not add up across the
        // points.
        const auto highEdge = (double) minFrequency * std::pow (pointStep, (double) (i + 1));
        const auto centre = lowEdge * halfStep;
        // The smoothing cannot make the band smaller than the point itself.
        const auto lo = std::min (lowEdge, centre / halfWidth) / binWidth;
        const auto hi = std::max (highEdge, centre * halfWidth) / binWidth;
        // Points narrower than a bin or two read between bins; wider ones average their band.
        const auto power = hi - lo < 1.5 ? interpolatedPower (centre / binWidth) : meanPower (lo, hi);
        // The floor clamp comes before the tilt. At 4 kHz a 4.5 dB/oct slope adds 4.5 × log2(4) =
        // 9 dB.
        const auto level = std::max (floorDb, toDb (power))
                           + preset.slopeDbPerOct * (float) std::log2 (centre / slopeReferenceHz);

        auto& point = curve[i];
        // A rising point uses the attack coefficient and a falling point uses the release
        // coefficient.
        point += (level - point) * (1.0f - (level > point ? attack : release));
        // The peak curve falls at a steady 9 dB per second and never drops below the displayed
        // point.
        peakCurve[i] = std::max (peakCurve[i] - peakFallDbPerSecond * dt, point);
        lowEdge = highEdge;
    }
}

bool SpectrumEngine::fall (float dt)
{
    // Returns false once fully faded, because there is nothing left to redraw.
    if (presence <= 0.0f)
        return false;
    presence = std::max (0.0f, presence - presenceFallPerSecond * dt);
    auto drop = [this, dt] (float value)
    { return presence > 0.0f ? std::max (floorDb, value - silentFallDbPerSecond * dt) : floorDb; };
    std::transform (curve.begin(), curve.end(), curve.begin(), drop);
    std::transform (peakCurve.begin(), peakCurve.end(), peakCurve.begin(), drop);
    return true;
}

SpectrumEngine::SpectralPeak SpectrumEngine::findSpectralPeak (float frequency, double sampleRate) const
{
    // The negated comparison also rejects a NaN frequency.
    if (! spectrumValid || ! (frequency > 0.0f))
        return {};
    const auto binWidth = usableSampleRate (sampleRate) / fftSize;
    const auto spread = std::pow (2.0, peakSearchOctaves);
    // Bins are kept between 1 and binCount - 2, so the neighbours k - 1 and k + 1 always exist.
    auto toBin = [] (double bin) { return (int) std::clamp (bin, 1.0, (double) binCount - 2.0); };
    const auto first = toBin (std::floor (frequency / spread / binWidth));
    const auto last = toBin (std::ceil (frequency * spread / binWidth));

    auto k = first;
    for (auto bin = first + 1; bin <= last; ++bin)
        if (binPeak[(size_t) bin] > binPeak[(size_t) k])
            k = bin;

    const auto left = toDb (binPeak[(size_t) k - 1]);
    const auto middle = toDb (binPeak[(size_t) k]);
    const auto right = toDb (binPeak[(size_t) k + 1]);
    // A parabola through the three dB values puts its vertex offset bins from k, clamped to ±0.5.
    const auto denominator = left - 2.0f * middle + right;
    const auto offset = std::abs (denominator) > 1.0e-6f ? std::clamp (0.5f * (left - right) / denominator, -0.5f, 0.5f)
                                                          : 0.0f;
    // For example, left -10, middle -6 and right -8 give a denominator of -6, an offset of 0.167
    // and a level of -6 + 0.083 = -5.917 dB.
    return { (float) ((k + offset) * binWidth), middle - 0.25f * (left - right) * offset };
}
}

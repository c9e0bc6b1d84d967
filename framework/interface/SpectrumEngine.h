#pragma once

#include "framework/interface/SpeedPreset.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace kalvo
{
/** The spectrum of one feed: a 4096-point FFT over the newest samples, smoothed per bin, mapped onto
    display points on a logarithmic frequency axis with attack and release ballistics and a peak hold.
    Message thread only; nothing allocates after the points are sized. */
class SpectrumEngine
{
public:
    /** FFT length. */
    static constexpr int fftSize = 4096;
    /** Number of bins from 0 Hz to half the sample rate. */
    static constexpr int binCount = fftSize / 2 + 1;
    /** Level of a point that shows nothing. */
    static constexpr float floorDb = -140.0f;

    /** The frequency and level of a peak in the held spectrum. */
    struct SpectralPeak
    {
        float frequency = 0.0f;
        float levelDb = floorDb;
    };

    SpectrumEngine();

    /** Sets the frequency span and the number of display points; resizes the curves only when they differ,
        new points at the floor. */
    void setPoints (float minFrequency, float maxFrequency, int pointCount);

    /** Appends samples to the ring, newest last. */
    void write (const float* samples, int count);

    /** One analysis step of a frame dt seconds long; true when the curves changed. */
    bool update (float dt, double sampleRate, const SpeedPreset& preset);

    /** Clears the analysis and every ring sample but the newest keep, which count as not yet analysed. */
    void reset (int keep);

    /** Starts over as a silent feed: curves at the floor, ring cleared, waiting for samples. */
    void restart();

    /** The largest held bin within 1.25 semitones either side of frequency, refined between bins; frequency 0 without
        an analysis. */
    SpectralPeak findSpectralPeak (float frequency, double sampleRate) const;

    /** Displayed level in dB per display point. */
    const std::vector<float>& getCurve() const noexcept { return curve; }
    /** Peak-held level in dB per display point. */
    const std::vector<float>& getPeakCurve() const noexcept { return peakCurve; }
    /** Smoothed power per FFT bin. */
    const std::vector<float>& getBinPower() const noexcept { return binPower; }
    /** 1 while samples arrive, falling to 0 once they stop; scales the drawing. */
    float getPresence() const noexcept { return presence; }
    /** Whether the bins hold an analysis. */
    bool isSpectrumValid() const noexcept { return spectrumValid; }
    /** Whether samples stopped for longer than the hold time. */
    bool isStale() const noexcept { return stale; }

    /** The rate the bins are read at: the stream's, but at least 1000 Hz. */
    static double usableSampleRate (double sampleRate) noexcept;

private:
    void analyse (double sampleRate, const SpeedPreset& preset);
    void updateCurves (float dt, double sampleRate, const SpeedPreset& preset);
    bool fall (float dt);
    float interpolatedPower (double bin) const noexcept;
    float meanPower (double loBin, double hiBin) const noexcept;

    juce::dsp::FFT fft { 12 };
    std::vector<float> ring = std::vector<float> (fftSize, 0.0f);
    std::vector<float> window = std::vector<float> (fftSize, 0.0f);
    std::vector<float> fftBuffer = std::vector<float> (2 * fftSize, 0.0f);
    std::vector<float> binPower = std::vector<float> (binCount, 0.0f);
    std::vector<float> binPeak = std::vector<float> (binCount, 0.0f);
    // Double: in float, a quiet band's share of a running sum that holds a loud low tone is lost to rounding.
    std::vector<double> binPowerSum = std::vector<double> (binCount + 1, 0.0);
    std::vector<float> curve, peakCurve;
    float minFrequency = 20.0f, maxFrequency = 20000.0f;
    int writePosition = 0;
    int samplesSinceFft = 0;
    int samplesThisFrame = 0;
    float windowGain = 1.0f;
    bool spectrumValid = false;
    bool stale = true;
    float presence = 0.0f;
    float idleTime = 0.0f;
    float arrivalGap = 0.0f;
};
}

/*
 * Checks that designBand's digital magnitude response follows each filter type's analog prototype
 * across a grid of sample rates, band frequencies, gains and Q values. agreementCases builds one
 * row per type and slope, and each row carries a Prototype giving the analog linear magnitude at x
 * = f / fc. The test designs every grid point the row admits and sweeps f in 5 % steps from 20 Hz
 * toward Nyquist. It keeps the worst dB deviation below 0.45 fs and the worst above it, then
 * checks them against the row's two tolerances.
 */
#include <gtest/gtest.h>

#include "MagnitudeProbe.h"
#include "equalizer/engine/BandDesign.h"
#include "equalizer/engine/BandPrototypes.h"
#include "equalizer/engine/FilterSettings.h"

#include <complex>
#include <functional>
#include <string>
#include <vector>

namespace quirn
{
namespace
{

using Prototype = std::function<double (double gainDb, double q, double x)>;   // linear magnitude at x = f / fc

// Butterworth cut of the given order: |H|² is x^(2n)/(1+x^(2n)) for a low cut and 1/(1+x^(2n)) for
// a high cut, so both read 1/√2, about -3 dB, at x = 1; gain and Q are ignored.
Prototype butterworthCut (bool isLowCut, int order)
{
    return [=] (double, double, double x)
    {
        // x² raised to the order gives x^(2n); for order 2 at x = 2 that is 16, so a low cut reads
        // sqrt(16/17), about 0.970.
        const auto xn = std::pow (x * x, order);
        return std::sqrt (isLowCut ? xn / (1.0 + xn) : 1.0 / (1.0 + xn));
    };
}

/** One row: a type and slope, the highest band frequency (as a fraction of fs) of the settings
    grid, the largest deviation from the analog prototype in dB up to 0.45 fs, and (for the
    matched designs) the largest deviation between 0.45 fs and Nyquist, negative when not checked.
    Cuts are compared down to their 40 dB point, the notch down to -20 dB; bilinear designs are
    compared through the bilinear map prewarped at the band frequency. */
struct AgreementCase
{
    std::string name;
    int type;
    int slopeIndex;
    double maxBandFraction;
    double toleranceDb;
    double toleranceAboveDb;
    Prototype prototype;
    // Linear magnitude below which a test frequency is skipped: 0.01 is the -40 dB point used for
    // cuts, 0.1 the -20 dB point used for the notch.
    double floor = 0.0;
    bool bilinear = false;
    // When false, only the Q = 0.7071 grid points run, since a prototype that ignores Q would just
    // repeat the same check.
    bool usesQ = true;
};

const Prototype bell = [] (double g, double q, double x) { return std::sqrt (analogMagnitudeSquared (bellPrototype (g, q), x)); };
const Prototype lowShelf6 = [] (double g, double, double x) { return test::firstOrderMagnitude (sixDbShelfPrototype (true, g), x); };
const Prototype highShelf6 = [] (double g, double, double x) { return test::firstOrderMagnitude (sixDbShelfPrototype (false, g), x); };
const Prototype lowShelf12 = [] (double g, double q, double x) { return std::sqrt (analogMagnitudeSquared (twelveDbShelfPrototype (true, g, q), x)); };
const Prototype highShelf12 = [] (double g, double q, double x) { return std::sqrt (analogMagnitudeSquared (twelveDbShelfPrototype (false, g, q), x)); };
const Prototype tilt = [] (double g, double, double x) { return test::firstOrderMagnitude (tiltPrototype (g), x); };
const Prototype notch = [] (double, double q, double x) { return std::sqrt (analogMagnitudeSquared ({ 1.0, 0.0, 1.0, 1.0 / q, 1.0 }, x)); };
const Prototype bandPass = [] (double, double q, double x) { return std::sqrt (analogMagnitudeSquared ({ 0.0, 1.0 / q, 0.0, 1.0 / q, 1.0 }, x)); };

std::vector<AgreementCase> agreementCases()
{
    std::vector<AgreementCase> cases {
        { "bell, fc <= 0.1 fs", FilterType::bell, 1, 0.1, 1.0, 1.25, bell },
        { "bell, fc <= 0.25 fs", FilterType::bell, 1, 0.25, 2.7, -1.0, bell },
        { "6 dB/oct low shelf, fc <= 0.1 fs", FilterType::lowShelf, 0, 0.1, 0.4, 0.1, lowShelf6 },
        { "6 dB/oct high shelf, fc <= 0.25 fs", FilterType::highShelf, 0, 0.25, 1.8, -1.0, highShelf6 },
        { "12 dB/oct low shelf, fc <= 0.1 fs", FilterType::lowShelf, 1, 0.1, 1.5, 0.1, lowShelf12 },
        { "12 dB/oct high shelf, fc <= 0.1 fs", FilterType::highShelf, 1, 0.1, 1.5, 0.1, highShelf12 },
        { "tilt, fc <= 0.1 fs", FilterType::tiltShelf, 1, 0.1, 0.4, 0.1, tilt },
        { "tilt, fc <= 0.25 fs", FilterType::tiltShelf, 1, 0.25, 1.8, -1.0, tilt },
        { "notch, fc <= 0.1 fs", FilterType::notch, 1, 0.1, 0.2, 0.25, notch, 0.1 },
        { "band pass", FilterType::bandPass, 1, 0.45, 1e-6, -1.0, bandPass, 0.0, true },
    };

    // Low cuts hold to 0.25 fs; high cuts, whose reference point is pushed below Nyquist, to 0.1 fs.
    const double lowCutTolerances[] { 0.3, 0.2, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1 };
    const double highCutTolerances[] { 0.6, 1.2, 0.3, 0.07, 0.07, 0.07, 0.07, 0.07, 0.07 };

    // Nine slope indices, one per entry of each tolerance table; each adds a low cut and a high
    // cut row, compared down to -40 dB and without varying Q.
    for (int slope = 0; slope <= 8; ++slope)
    {
        // Butterworth order is the slope in dB/oct divided by 6, held at least 1 so the prototype
        // never has order zero.
        const auto order = std::max (1, slopeDbPerOctave (slope) / 6);
        const auto label = std::to_string (slopeDbPerOctave (slope)) + " dB/oct ";
        cases.push_back ({ label + "low cut", FilterType::lowCut, slope, 0.25, lowCutTolerances[slope], -1.0,
                           butterworthCut (true, order), 0.01, false, false });
        cases.push_back ({ label + "high cut", FilterType::highCut, slope, 0.1, highCutTolerances[slope], -1.0,
                           butterworthCut (false, order), 0.01, false, false });
    }

    return cases;
}

TEST (PrototypeAgreement, DigitalMagnitudeFollowsTheAnalogPrototype)
{
    const double sampleRates[] { 44100.0, 48000.0, 96000.0, 192000.0 };
    const double frequencies[] { 30.0, 100.0, 300.0, 1000.0, 3000.0, 10000.0, 20000.0, 40000.0 };
    const double gains[] { -18.0, -6.0, 6.0, 18.0 };
    const double qs[] { 0.5, 0.7071, 1.0, 2.0 };

    for (const auto& c : agreementCases())
    {
        // worst covers f up to 0.45 fs and worstAbove the rest up to Nyquist; worstAt records the
        // grid point and frequency of worst for the failure message.
        auto worst = 0.0, worstAbove = 0.0;
        std::string worstAt;

        for (const auto fs : sampleRates)
            for (const auto fc : frequencies)
                for (const auto gain : gains)
                    for (const auto q : qs)
                    {
                        // Drops band frequencies above the row's share of fs; for 0.1 fs at 44.1
                        // kHz only 30 to 3000 Hz remain.
                        if (fc > c.maxBandFraction * fs || (! c.usesQ && q != 0.7071))
                            continue;

                        const auto set = designBand (c.type, float (fc), float (gain), float (q), c.slopeIndex, 0, fs);

                        // Geometric sweep by 5 % steps starting at 20 Hz, stopping before Nyquist.
                        for (auto f = 20.0; f < 0.5 * fs; f *= 1.05)
                        {
                            // For bilinear rows x = tan(π f/fs)/tan(π fc/fs), which is 1 at fc and
                            // grows without bound toward Nyquist, following the bilinear map
                            // prewarped at fc.
                            const auto x = c.bilinear ? std::tan (test::pi * f / fs) / std::tan (test::pi * fc / fs) : f / fc;
                            // Q goes through float as designBand received it, so the prototype
                            // sees exactly the Q the digital design used.
                            const auto analog = c.prototype (gain, double (float (q)), x);
                            if (analog < c.floor)
                                continue;

                            // Deviation in dB between the digital magnitude and 20·log10 of the
                            // analog magnitude at the same frequency.
                            const auto error = std::abs (test::magnitudeDb (set, f, fs) - 20.0 * std::log10 (analog));
                            if (f <= 0.45 * fs && error > worst)
                            {
                                worst = error;
                                worstAt = std::to_string (gain) + " dB at " + std::to_string (fc) + " Hz, Q " + std::to_string (q)
                                        + ", fs " + std::to_string (fs) + ", at " + std::to_string (f) + " Hz";
                            }
                            if (f > 0.45 * fs)
                                worstAbove = std::max (worstAbove, error);
                        }
                    }

        EXPECT_LE (worst, c.toleranceDb) << c.name << ": worst deviation " << worst << " dB (" << worstAt << ")";
        // A negative toleranceAboveDb marks rows whose response above 0.45 fs is not checked.
        if (c.toleranceAboveDb >= 0.0)
        {
            EXPECT_LE (worstAbove, c.toleranceAboveDb) << c.name << ": worst deviation above 0.45 fs";
        }
    }
}

} // namespace
} // namespace quirn

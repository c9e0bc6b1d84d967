/*
 * Turns a band's settings into a cascade of biquad sections. designBand sends steep bells and 12
 * dB/oct shelves to their own designs and everything else to designFilter. designFilter clamps
 * frequency and Q and picks a design per type. Bells, 6 and 12 dB shelves and the tilt are matched
 * to analog prototypes, steeper shelves and cuts are Butterworth cascades, and notch and band-pass
 * are built directly from the digital centre frequency.
 */
#include "BandDesign.h"

#include "BandPrototypes.h"
#include "CutDesign.h"
#include "FilterSettings.h"
#include "MatchedDesign.h"
#include "ShelfFormulaLanes.h"
#include "ShelfDesign.h"
#include "ShelfMatchError.h"
#include "SteepBellDesign.h"

#include <algorithm>
#include <cmath>

namespace quirn
{
namespace
{
constexpr double pi = 3.14159265358979323846;

BiquadSection notchSection (double w0, double q) noexcept
{
    BiquadSection section;
    // The poles come from dampedPoles at damping 0.5 / q. The zeros sit on the unit circle at w0.
    dampedPoles (section, w0, 0.5 / q);
    const auto c = std::cos (w0);
    // k scales the numerator so the gain at DC is 1. At z = 1 the numerator is k(2 - 2c) and the
    // denominator is 1 + a1 + a2. The max stops a w0 near zero from dividing by zero.
    const auto k = (1.0 + section.a1 + section.a2) / std::max (2.0 - 2.0 * c, 1e-12);
    section.b0 = k;
    section.b1 = -2.0 * c * k;
    section.b2 = k;
    return section;
}

BiquadSection bandPassSection (double w0, double q) noexcept
{
    // This is the cookbook band-pass with a peak gain of 1, with every coefficient divided by a0.
    const auto alpha = std::sin (w0) / (2.0 * q);
    const auto a0 = 1.0 + alpha;
    return { alpha / a0, 0.0, -alpha / a0, -2.0 * std::cos (w0) / a0, (1.0 - alpha) / a0 };
}

PrototypeLanes<double> lanesOf (const AnalogBiquad& p) noexcept { return { p.num2, p.num1, p.num0, p.den1, p.den0 }; }

BiquadSection sectionOf (const SectionLanes<double>& s) noexcept { return { s.b0, s.b1, s.b2, s.a1, s.a2 }; }

/** The matched 12 dB/oct shelf of a prototype; frequency and sample rate as clamped. */
BiquadSection matchedTwelveDbShelf (const AnalogBiquad& prototype, double fc, double sampleRate) noexcept
{
    return sectionOf (matchedShelfLanes<ScalarLane> (lanesOf (prototype), fc, sampleRate));
}

void addShelf (CoefficientSet& set, bool isLowShelf, double fc, double gainDb, double qc, int slope,
               double sampleRate) noexcept
{
    // slope is in dB/oct. 6 gives a first-order section and 12 gives one matched biquad. Anything
    // steeper becomes a Butterworth shelf of order slope / 6, so 24 gives order 4.
    if (slope == 6)
        addSection (set, matchedFirstOrder (sixDbShelfPrototype (isLowShelf, gainDb), fc, sampleRate));
    else if (slope == 12)
        addSection (set, matchedTwelveDbShelf (twelveDbShelfPrototype (isLowShelf, gainDb, qc), fc, sampleRate));
    else
        addButterworthShelf (set, isLowShelf, fc, gainDb, qc, slope / 6, sampleRate);
}

/** The matched 12 dB/oct shelf, fading into the cookbook shelf from 0.27 fs to 0.30 fs and
    wherever the matched one leaves the analog shelf's range. Only the parts the blend takes
    are designed. */
CoefficientSet blendedShelf (int type, double frequency, double gainDb, double q, double sampleRate) noexcept
{
    CoefficientSet shelf;
    // The lane formulas take the shelf kind as 1.0 for low and 0.0 for high.
    const auto lowShelf = type == FilterType::lowShelf ? 1.0 : 0.0;
    const auto fc = clampFrequency (frequency, sampleRate);
    const auto qc = clampQ (q);
    const auto nearNyquist = nearNyquistLanes<ScalarLane> (fc, sampleRate);
    const auto gain = shelfGainLanes<ScalarLane> (gainDb);
    const auto cookbook = [&] { return cookbookShelfLanes<ScalarLane> (lowShelf, fc, gain, qc, sampleRate); };

    // When nearNyquist reaches 1, only the cookbook shelf is used, and the prototype, matched
    // section and error are never computed.
    if (nearNyquist >= 1.0)
    {
        addSection (shelf, sectionOf (cookbook()));
        return shelf;
    }

    const auto prototype = shelfPrototypeLanes<ScalarLane> (lowShelf, gain, qc);
    const auto matched = matchedShelfLanes<ScalarLane> (prototype, fc, sampleRate);
    // The error measures how far the matched section strays from its prototype. shelfBlendLanes
    // combines it with nearNyquist into a blend weight.
    const auto error = sectionMatchError (sectionOf (matched),
                                          { prototype.num2, prototype.num1, prototype.num0, prototype.den1, prototype.den0 },
                                          fc, sampleRate);
    const auto blend = shelfBlendLanes<ScalarLane> (error, nearNyquist);

    // cookbook is a lambda, so a blend of 0 or below keeps the matched section without ever
    // designing the cookbook one.
    addSection (shelf, sectionOf (blend <= 0.0 ? matched : blendSectionLanes<ScalarLane> (matched, cookbook(), blend)));
    return shelf;
}
} // namespace

CoefficientSet designBand (int type, float frequency, float gainDb, float q, int slopeIndex, int bellSlopeIndex,
                           double sampleRate) noexcept
{
    // A gain that is not a number designs as flat rather than as a cascade of NaNs.
    const auto gain = std::isfinite (gainDb) ? double (gainDb) : 0.0;

    // An unusable rate returns the empty set before any type branch.
    if (! isUsableSampleRate (sampleRate))
        return {};

    // Bell slope index 0 falls through to designFilter's single matched bell.
    if (type == FilterType::bell && bellSlopeIndex > 0)
        return designSteepBell (frequency, gain, q, bellSlopeIndex, sampleRate);

    if ((type == FilterType::lowShelf || type == FilterType::highShelf) && slopeDbPerOctave (slopeIndex) == 12)
        return blendedShelf (type, frequency, gain, q, sampleRate);

    return designFilter (type, frequency, gain, q, slopeIndex, sampleRate);
}

CoefficientSet designFilter (int type, double frequency, double gainDb, double q, int slopeIndex,
                             double sampleRate) noexcept
{
    CoefficientSet set;   // constructed in the reset state

    if (type < FilterType::bell || type > FilterType::tiltShelf || ! isUsableSampleRate (sampleRate))
        return set;

    const auto fc = clampFrequency (frequency, sampleRate);
    const auto qc = clampQ (q);
    // w0 is used only by the notch and the band-pass.
    const auto w0 = 2.0 * pi * fc / sampleRate;
    const auto slope = slopeDbPerOctave (slopeIndex);

    switch (type)
    {
        case FilterType::bell:
            addSection (set, matchedPeak (bellPrototype (gainDb, qc), fc, sampleRate));
            break;
        case FilterType::lowShelf:
        case FilterType::highShelf:
            addShelf (set, type == FilterType::lowShelf, fc, gainDb, qc, slope, sampleRate);
            break;
        case FilterType::lowCut:
        case FilterType::highCut:
            // The order is slope / 6 held to 1..16, so 6 dB/oct gives 1 and 96 gives 16.
            addButterworthCut (set, type == FilterType::lowCut, fc, qc, std::clamp (slope / 6, 1, 16), sampleRate);
            break;
        case FilterType::notch:
            addSection (set, notchSection (w0, qc));
            break;
        case FilterType::bandPass:
            addSection (set, bandPassSection (w0, qc));
            break;
        // The range check above leaves only the tilt shelf for this branch.
        default:
            addSection (set, matchedFirstOrder (tiltPrototype (gainDb), fc, sampleRate));
            break;
    }

    return set;
}

} // namespace quirn

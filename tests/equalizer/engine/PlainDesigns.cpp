/*
 * Builds reference coefficient sets for each band type straight from closed-form formulas.
 * plainDesignBand picks the path: a cascaded steep bell, a 12 dB shelf blended toward a cookbook
 * section, or filter. filter covers the bell, first-order, matched and cascaded shelves, the cut
 * cascades and the tilt, and passes notch and band pass to designFilter. plainMatchError measures
 * how far a shelf design strays outside the range of its analog prototype, and blendedShelf uses
 * that error to choose how far to move toward the cookbook section. BiquadSection values are
 * written as {b0, b1, b2, a1, a2}.
 */
#include "PlainDesigns.h"

#include "MagnitudeProbe.h"
#include "equalizer/engine/AnalogPrototypes.h"
#include "equalizer/engine/BandDesign.h"
#include "equalizer/engine/CascadeMagnitude.h"
#include "equalizer/engine/FilterSettings.h"
#include "equalizer/engine/MatchedDesign.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace quirn::test
{
namespace
{
using Complex = std::complex<double>;

// a = 10^(gain/40) and r = sqrt(a). At 0 dB both branches give {1, 1/q, 1, 1/q, 1}.
AnalogBiquad shelfPrototype (bool low, double gainDb, double q)
{
    const auto a = std::pow (10.0, gainDb / 40.0), r = std::sqrt (a);
    return low ? AnalogBiquad { 1.0, r / q, a, 1.0 / (r * q), 1.0 / a } : AnalogBiquad { a * a, a * r / q, a, r / q, a };
}

// d is the mapped pole exp(-2π fc pole / fs). With a1 = -d, the section gives (b0 + b1)/(1 - d) =
// |num0/pole| at DC and (b0 - b1)/(1 + d) = the prototype magnitude at Nyquist.
BiquadSection firstOrder (const AnalogFirstOrder& p, double fc, double fs)
{
    const auto d = std::exp (-2.0 * pi * fc * p.pole / fs);
    const auto m0 = std::abs (p.num0 / p.pole) * (1.0 - d);
    // Nyquist in prototype units is fs / (2 fc).
    const Complex s (0.0, fs / (2.0 * fc));
    const auto mn = std::abs ((p.num1 * s + p.num0) / (s + p.pole)) * (1.0 + d);
    return { (m0 + mn) / 2.0, (m0 - mn) / 2.0, 0.0, -d, 0.0 };
}

BiquadSection peak (const AnalogBiquad& p, double fc, double fs)
{
    const auto w0 = 2.0 * pi * fc / fs;
    BiquadSection s;
    // The poles come from the prototype denominator: its natural frequency scaled by w0, and a
    // damping of den1 / (2 sqrt(den0)).
    dampedPoles (s, w0 * std::sqrt (p.den0), p.den1 / (2.0 * std::sqrt (p.den0)));
    // a0, a1 and a2 are the coefficients of the denominator's squared magnitude, written in phi1 =
    // sin²(w/2) and phi0 = 1 - phi1. The term a0 = (1 + a1 + a2)² is the DC value, and (1 - a1 +
    // a2)² is the Nyquist value.
    const auto a0 = (1 + s.a1 + s.a2) * (1 + s.a1 + s.a2), a1 = (1 - s.a1 + s.a2) * (1 - s.a1 + s.a2), a2 = -4 * s.a2;
    // The matching frequency is capped at 0.98π so that phi1 stays below 1 and sqrt(phi0 · phi1)
    // on the dx line stays nonzero.
    const auto wc = std::min (w0, 0.98 * pi);
    const auto phi1 = std::sin (wc / 2) * std::sin (wc / 2), phi0 = 1 - phi1;
    const auto k = fs / (2 * pi * fc);
    // x = 2k · asin(sin(wc/2)) = k · wc. When wc = w0 this gives x = 1, the prototype's centre.
    const auto x = 2 * k * std::asin (std::sqrt (std::clamp (phi1, 0.0, 1.0))), xx = x * x;
    const auto nr = p.num0 - p.num2 * xx, dr = p.den0 - xx;
    // n2 and d2 are |N(jx)|² and |D(jx)|² of the prototype. dg2 is the derivative of their ratio
    // g2 with respect to x², and dx is d(x²)/d(phi1).
    const auto n2 = nr * nr + p.num1 * p.num1 * xx, d2 = dr * dr + p.den1 * p.den1 * xx;
    const auto g2 = n2 / d2;
    const auto dg2 = ((p.num1 * p.num1 - 2 * p.num2 * nr) * d2 - (p.den1 * p.den1 - 2 * dr) * n2) / (d2 * d2);
    const auto dx = 4 * k * k * std::asin (std::sin (wc / 2)) / std::sqrt (phi0 * phi1);
    const auto qq = a0 * phi0 + a1 * phi1 + 4 * a2 * phi0 * phi1, dq = a1 - a0 + 4 * a2 * (1 - 2 * phi1);
    // r1 is the numerator squared magnitude the section must have at wc, and r2 is its slope in
    // phi1. Both use the product rule on g2 · qq.
    const auto r1 = g2 * qq, r2 = dg2 * dx * qq + g2 * dq;
    const auto b0 = analogMagnitudeSquared (p, 0.0) * a0;
    // b2 and b1 are chosen so that b0·phi0 + b1·phi1 + 4·b2·phi0·phi1 takes the value r1 and the
    // slope r2 at phi1.
    const auto b2 = (r1 - b0 - r2 * phi1) / (4 * phi1 * phi1);
    const auto b1 = r2 + b0 - 4 * (phi0 - phi1) * b2;
    // s0 and s1 are the numerator magnitudes at DC and Nyquist, which gives s.b1 = (s0 - s1)/2 and
    // s.b0 + s.b2 = w. b2 is clamped to at least -w² so the square root on the next line stays
    // real.
    const auto s0 = std::sqrt (std::max (b0, 0.0)), s1 = std::sqrt (std::max (b1, 0.0)), w = (s0 + s1) / 2;
    const auto b2c = std::max (b2, -w * w);
    s.b0 = (w + std::sqrt (w * w + b2c)) / 2;
    s.b1 = (s0 - s1) / 2;
    // When s.b0 is 0, the division is skipped and s.b2 is set to 0.
    s.b2 = s.b0 == 0 ? 0 : -b2c / (4 * s.b0);
    return s;
}

BiquadSection rbjShelf (bool low, double fc, double gainDb, double q, double fs)
{
    // sg is +1 for a low shelf and -1 for a high shelf. It flips the cosine terms of the one
    // formula.
    const auto a = std::pow (10.0, gainDb / 40.0), w0 = 2 * pi * fc / fs, c = std::cos (w0);
    const auto beta = 2 * std::sqrt (a) * std::sin (w0) / (2 * q), sg = low ? 1.0 : -1.0;
    const auto a0 = (a + 1) + sg * (a - 1) * c + beta;
    // Every coefficient is divided by a0, which normalises the section.
    return { a * ((a + 1) - sg * (a - 1) * c + beta) / a0, sg * 2 * a * ((a - 1) - sg * (a + 1) * c) / a0,
             a * ((a + 1) - sg * (a - 1) * c - beta) / a0, -sg * 2 * ((a - 1) + sg * (a + 1) * c) / a0,
             ((a + 1) + sg * (a - 1) * c - beta) / a0 };
}

void butterworthShelf (CoefficientSet& set, bool low, double fc, double gainDb, double q, int n, double fs)
{
    // h is the shelf's low-frequency gain: g for a low shelf and 1/g for a high shelf. Each
    // section's zeros use t = h^(1/2n) and its poles use m = h^(-1/2n).
    const auto g = std::pow (10.0, gainDb / 20.0), h = low ? g : 1 / g;
    const auto m = std::pow (h, -1.0 / (2 * n)), t = std::pow (h, 1.0 / (2 * n)), a = 1 / std::tan (pi * fc / fs);
    for (int i = 1; i <= n / 2; ++i)
    {
        // Only the first section's damping is scaled by sqrt(0.70710678 / q), so q = 0.70710678
        // leaves it unchanged.
        const auto d = 2 * std::sin ((2 * i - 1) * pi / (2.0 * n)) * (i == 1 ? std::sqrt (0.70710678 / q) : 1.0);
        const auto a0 = a * a + d * m * a + m * m;
        // Each section has gain t²/m² = h^(2/n) at DC and 1 at Nyquist. n/2 sections therefore
        // give h at DC, and for odd n the first-order section adds the remaining h^(1/n).
        addSection (set, { (a * a + d * t * a + t * t) / a0, 2 * (t * t - a * a) / a0, (a * a - d * t * a + t * t) / a0,
                           2 * (m * m - a * a) / a0, (a * a - d * m * a + m * m) / a0 });
    }
    if (n % 2 == 1)
        addSection (set, { (a + t) / (a + m), (t - a) / (a + m), 0, (m - a) / (a + m), 0 });
    // For a high shelf the first section in set is multiplied by g. The response then goes from 1
    // at DC to g at Nyquist.
    if (! low)
        for (auto* c : { &set.sections[0].b0, &set.sections[0].b1, &set.sections[0].b2 })
            *c *= g;
}

// Solves s = 4z/(1 - z)² for z. The roots are (r - 1)/(r + 1) and its reciprocal, and the one of
// smaller modulus is returned.
Complex plainMapPole (Complex s)
{
    const auto r = std::sqrt (s + 1.0);
    const auto z1 = s / (s + 2.0 + 2.0 * r);
    // At s = 0 the second root's denominator is 0, so z1, which is 0 here, is returned.
    if (s + 2.0 - 2.0 * r == 0.0)
        return z1;
    const auto z2 = s / (s + 2.0 - 2.0 * r);
    return std::abs (z2) < std::abs (z1) ? z2 : z1;
}

void cut (CoefficientSet& set, bool low, double fc, double qc, int n, double fs)
{
    // b = 9999^(1/(2n)). For n = 2, b ≈ 10, so a low cut at fc uses fr = fc / 10.
    const auto b = std::pow (9999.0, 1.0 / (2 * n));
    const auto fr = low ? fc / b : std::min (fc + 0.9 * (fs / 2 - fc), b * fc);
    const auto c = pi * fc / fs, d = pi * fr / fs;
    // Below 1e-6 the series 1 - x²/3 replaces sin(x)/x, which is 0/0 at x = 0.
    const auto sinc2 = [] (double x) { return x < 1e-6 ? 1 - x * x / 3 : (std::sin (x) / x) * (std::sin (x) / x); };
    const auto e = sinc2 (c), f = sinc2 (d);
    // wi is clamped to [-1, 0.999999] so that 1 - wi in kk stays positive.
    const auto wi = std::clamp ((e - f) / (e * f * (d * d - c * c)), -1.0, 0.999999);
    const auto sc2 = std::sin (c) * std::sin (c), wj = (1 - wi * sc2) / sc2, kk = wj / (1 - wi);
    // l is the mapped point where a high cut puts its numerator zeros: a double zero for b0(1 - l
    // z^-1)², and a single one for the first-order section.
    const auto l = plainMapPole (-wi).real();
    if (n % 2 == 1)
    {
        const auto p = plainMapPole (wj - wi).real();
        // The high-cut first-order b0 makes DC gain 1, since b0(1 - l) = 1 - p. The low-cut
        // first-order has its zero at DC, and its gain at Nyquist is sqrt(kk / (kk + 1)).
        const auto b0 = low ? std::sqrt (kk / (kk + 1)) * (1 + p) / 2 : (1 - p) / (1 - l);
        addSection (set, { b0, low ? -b0 : -b0 * l, 0, -p, 0 });
    }
    for (int i = 1; i <= n / 2; ++i)
    {
        // These are the pole-pair q values of an n-th order Butterworth. For n = 4 they are 0.541
        // and 1.307, and the last pair is also scaled by qc / 0.70710678.
        auto qi = 1 / (2 * std::cos (n % 2 == 0 ? (2 * i - 1) * pi / (2.0 * n) : i * pi / n));
        if (i == n / 2)
            qi *= qc / 0.70710678;
        const auto cc = (1 / (qi * qi) - 2) * wj, dd = cc - 2 * wi;
        // The complex square root keeps a negative discriminant as a conjugate pair. After
        // mapping, a1 is minus the pole sum and a2 is the pole product.
        const auto r = std::sqrt (Complex (dd * dd - 4 * (wi * wi - cc * wi + wj * wj)));
        const auto z1 = plainMapPole ((dd + r) / 2.0), z2 = plainMapPole ((dd - r) / 2.0);
        BiquadSection s { 0, 0, 0, -(z1 + z2).real(), (z1 * z2).real() };
        // A high-cut section is scaled for unity at DC. A low-cut section has a double zero at DC,
        // and its Nyquist gain is kk / sqrt(kk/qi² + (1 - kk)²).
        s.b0 = low ? kk / std::sqrt (kk / (qi * qi) + (1 - kk) * (1 - kk)) * (1 - s.a1 + s.a2) / 4
                   : (1 + s.a1 + s.a2) / ((1 - l) * (1 - l));
        s.b1 = low ? -2 * s.b0 : -2 * s.b0 * l;
        s.b2 = low ? s.b0 : s.b0 * l * l;
        addSection (set, s);
    }
}

CoefficientSet steepBell (double fc, double gainDb, double qc, int order, double fs)
{
    CoefficientSet set;
    // bw is the bandwidth in octaves for qc, so beta = 2 sinh(asinh(1/(2qc))) = 1/qc. For qc = 1,
    // bw ≈ 1.388 octaves and beta = 1.
    const auto bw = 2 * std::asinh (1 / (2 * qc)) / std::log (2.0);
    const auto beta = std::pow (2.0, bw / 2) - std::pow (2.0, -bw / 2);
    const auto g = std::pow (10.0, gainDb / 20.0), g0 = std::pow (g, -1.0 / (2 * order)), gz = std::pow (g, 1.0 / (2 * order));
    const auto c = 1 / std::tan (pi * fc / fs);
    // image returns one of the two band-pass roots of a low-pass root under the mapping s → (s² +
    // 1)/(beta s). sign chooses which of the two.
    const auto image = [] (Complex root, double bandwidth, double sign)
    { return (root * bandwidth + sign * std::sqrt (root * bandwidth * root * bandwidth - 4.0)) / 2.0; };
    for (int i = 1; i <= order / 2; ++i)
    {
        const auto theta = (2 * i - 1) * pi / (2.0 * order);
        const Complex dir (-std::sin (theta), std::cos (theta));
        for (const auto sign : { 1.0, -1.0 })
        {
            const auto z = image (gz * dir, beta, sign), p = image (g0 * dir, beta, sign);
            // Each image root is paired with its conjugate to form s² - 2 Re s + |·|². That
            // quadratic is mapped with s = c(1 - z^-1)/(1 + z^-1), where c = cot(π fc / fs).
            const auto w = c * c - 2 * p.real() * c + std::norm (p);
            addSection (set, { (c * c - 2 * z.real() * c + std::norm (z)) / w, 2 * (std::norm (z) - c * c) / w,
                               (c * c + 2 * z.real() * c + std::norm (z)) / w, 2 * (std::norm (p) - c * c) / w,
                               (c * c + 2 * p.real() * c + std::norm (p)) / w });
        }
    }
    // For an odd order, the real low-pass root at -gz or -g0 gives one more band-pass quadratic,
    // s² + gz·beta·s + 1 over s² + g0·beta·s + 1.
    if (order % 2 == 1)
    {
        const auto fd = c * c + g0 * beta * c + 1;
        addSection (set, { (c * c + gz * beta * c + 1) / fd, 2 * (1 - c * c) / fd, (c * c - gz * beta * c + 1) / fd,
                           2 * (1 - c * c) / fd, (c * c - g0 * beta * c + 1) / fd });
    }
    return set;
}

CoefficientSet filter (int type, double frequency, double gainDb, double q, int slopeIndex, double fs)
{
    const auto fc = clampFrequency (frequency, fs), qc = clampQ (q);
    const auto slope = slopeDbPerOctave (slopeIndex);
    const auto low = type == FilterType::lowShelf || type == FilterType::lowCut;
    CoefficientSet set;

    if (type == FilterType::bell)
    {
        const auto a = std::pow (10.0, gainDb / 40.0);
        // At 0 dB, a = 1 and the numerator and denominator of the prototype are equal, so the bell
        // is flat.
        addSection (set, peak ({ 1.0, a / qc, 1.0, 1.0 / (a * qc), 1.0 }, fc, fs));
    }
    else if ((type == FilterType::lowShelf || type == FilterType::highShelf) && slope == 6)
    {
        // g is the linear gain and r = sqrt(g). For example, +12 dB gives g ≈ 3.98 and r ≈ 1.995.
        const auto g = std::pow (10.0, gainDb / 20.0), r = std::sqrt (g);
        addSection (set, firstOrder (low ? AnalogFirstOrder { 1.0, r, 1.0 / r } : AnalogFirstOrder { g, r, r }, fc, fs));
    }
    else if ((type == FilterType::lowShelf || type == FilterType::highShelf) && slope == 12)
        addSection (set, matchedSecondOrder (shelfPrototype (low, gainDb, qc), fc, fs, std::min (0.45 * fs, fc)));
    else if (type == FilterType::lowShelf || type == FilterType::highShelf)
        butterworthShelf (set, low, fc, gainDb, qc, slope / 6, fs);
    else if (type == FilterType::lowCut || type == FilterType::highCut)
        cut (set, low, fc, qc, std::clamp (slope / 6, 1, 16), fs);
    else if (type == FilterType::tiltShelf)
    {
        const auto a = std::sqrt (std::pow (10.0, gainDb / 20.0));
        addSection (set, firstOrder ({ a, 1.0, a }, fc, fs));
    }
    else
        return designFilter (type, frequency, gainDb, q, slopeIndex, fs);   // notch and band pass: no shortcuts

    return set;
}

CoefficientSet blendedShelf (int type, double frequency, double gainDb, double q, double fs)
{
    const auto fc = clampFrequency (frequency, fs), qc = clampQ (q);
    const auto low = type == FilterType::lowShelf;
    // u is a smoothstep of fc/fs between 0.27 and 0.30. At fc/fs = 0.285, t = 0.5 and u = 0.5, so
    // the cookbook section gets at least half the weight.
    const auto t = std::clamp ((fc / fs - 0.27) / 0.03, 0.0, 1.0), u = (3 - 2 * t) * t * t;
    CoefficientSet cookbook;
    addSection (cookbook, rbjShelf (low, fc, gainDb, qc, fs));
    if (u >= 1)
        return cookbook;

    // The matched design is built through filter with slope index 1, then scored against the
    // analog prototype.
    const auto matched = filter (type, frequency, gainDb, q, 1, fs);
    const auto t2 = std::clamp ((plainMatchError (matched, low, fc, gainDb, qc, fs) - 0.0288) / 0.0271, 0.0, 1.0);
    // A larger match error gives more cookbook weight, and the result never has less than the
    // weight u from frequency alone.
    const auto blend = std::max ((3 - 2 * t2) * t2 * t2, u);
    if (blend <= 0)
        return matched;
    if (blend >= 1)
        return cookbook;

    const auto &m = matched.sections[0], &r = cookbook.sections[0];
    const auto mix = [blend] (double from, double to) { return from + (to - from) * blend; };
    CoefficientSet set;
    // Coefficients are mixed linearly, one by one, between the two single sections.
    addSection (set, { mix (m.b0, r.b0), mix (m.b1, r.b1), mix (m.b2, r.b2), mix (m.a1, r.a1), mix (m.a2, r.a2) });
    return set;
}
} // namespace

double plainMatchError (const CoefficientSet& design, bool isLowShelf, double fc, double gainDb, double q, double fs)
{
    const auto prototype = shelfPrototype (isLowShelf, gainDb, q);
    double analogMin = 1e9, analogMax = 0.0, digitalMin = 1e9, digitalMax = 0.0;

    for (auto f = 5.0; f <= 0.45 * fs; f *= 1.05)
    {
        const auto analog = std::sqrt (analogMagnitudeSquared (prototype, f / fc));
        analogMin = std::min (analogMin, analog);
        analogMax = std::max (analogMax, analog);

        if (f >= 20.0)
        {
            const auto digital = cascadeMagnitude (design, 2.0 * pi * f / fs);
            digitalMin = std::min (digitalMin, digital);
            digitalMax = std::max (digitalMax, digital);
        }
    }

    return std::max ({ 0.0, (analogMin - digitalMin) / std::max (analogMin, 1e-12),
                       (digitalMax - analogMax) / std::max (analogMax, 1e-12) });
}

CoefficientSet plainDesignBand (int type, float frequency, float gainDb, float q, int slopeIndex, int bellSlopeIndex,
                                double sampleRate)
{
    // The bell slope is read once and used only for the steep-bell check below.
    const auto bellSlope = bellSlopeDbPerOctave (bellSlopeIndex);

    // The steep path needs a bell slope above 12 and a gain of at least 1e-4 dB. Its order is
    // bellSlope / 12, clamped to 2..8, so 36 dB/oct gives 3. A bell with no gain goes on to
    // filter.
    if (type == FilterType::bell && bellSlope > 12 && std::abs (gainDb) >= 1e-4)
        return steepBell (clampFrequency (frequency, sampleRate), gainDb, clampQ (q), std::clamp (bellSlope / 12, 2, 8),
                          sampleRate);

    if ((type == FilterType::lowShelf || type == FilterType::highShelf) && slopeDbPerOctave (slopeIndex) == 12)
        return blendedShelf (type, frequency, gainDb, q, sampleRate);

    // A bell always goes to filter with slope index 1, whatever slopeIndex holds.
    return filter (type, frequency, gainDb, q, type == FilterType::bell ? 1 : slopeIndex, sampleRate);
}

} // namespace quirn::test

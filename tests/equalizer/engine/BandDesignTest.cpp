/*
 * Tests designBand and designFilter, which turn a band's type, frequency, gain, Q and slope into a
 * cascade of biquad sections. It covers unity numerators at 0 dB, a bell that keeps its analog
 * gain near Nyquist, and the clamping of frequency and Q. It also checks how the 12 dB/oct shelf
 * picks the matched design, the cookbook design from addRbjShelf, or a coefficient-by-coefficient
 * blend, judged by shelfMatchError. Magnitudes are read with test::magnitudeDb in Hz and with
 * cascadeMagnitude in radians per sample.
 */
#include <gtest/gtest.h>

#include "MagnitudeProbe.h"
#include "equalizer/engine/BandDesign.h"
#include "equalizer/engine/FilterSettings.h"
#include "equalizer/engine/ShelfDesign.h"
#include "equalizer/engine/ShelfMatchError.h"

namespace quirn
{
namespace
{

void expectSameSet (const CoefficientSet& actual, const CoefficientSet& expected, const std::string& what)
{
    // Every slot up to maxSections is compared, not just the used ones, so leftover sections must
    // also match bit for bit.
    ASSERT_EQ (actual.count, expected.count) << what << ": section count";
    for (int i = 0; i < CoefficientSet::maxSections; ++i)
    {
        const auto& a = actual.sections[i];
        const auto& e = expected.sections[i];
        EXPECT_EQ (a.b0, e.b0) << what << ": section " << i << " b0";
        EXPECT_EQ (a.b1, e.b1) << what << ": section " << i << " b1";
        EXPECT_EQ (a.b2, e.b2) << what << ": section " << i << " b2";
        EXPECT_EQ (a.a1, e.a1) << what << ": section " << i << " a1";
        EXPECT_EQ (a.a2, e.a2) << what << ": section " << i << " a2";
    }
}

struct FlatCase
{
    const char* name;
    int type;
    int slopeIndex;
    int bellSlopeIndex;
    float frequency;
    double sampleRate;
};

TEST (BandDesign, ZeroGainDesignsANumeratorEqualToItsDenominator)
{
    // The cases cover each shelf slope family, a bell near Nyquist, and shelves in and past the
    // blend region: 13.7 kHz is 0.285 fs at 48 kHz, and 17 kHz lies beyond 0.35 fs.
    const FlatCase cases[] {
        { "bell", FilterType::bell, 1, 0, 1000.0f, 48000.0 },
        { "bell near Nyquist", FilterType::bell, 1, 0, 21000.0f, 44100.0 },
        { "steep bell", FilterType::bell, 1, 3, 1000.0f, 48000.0 },
        { "6 dB/oct low shelf", FilterType::lowShelf, 0, 0, 200.0f, 48000.0 },
        { "12 dB/oct low shelf", FilterType::lowShelf, 1, 0, 200.0f, 48000.0 },
        { "12 dB/oct high shelf in the blend", FilterType::highShelf, 1, 0, 13700.0f, 48000.0 },
        { "12 dB/oct high shelf, cookbook", FilterType::highShelf, 1, 0, 17000.0f, 48000.0 },
        { "48 dB/oct high shelf", FilterType::highShelf, 6, 0, 5000.0f, 96000.0 },
        { "30 dB/oct low shelf", FilterType::lowShelf, 4, 0, 80.0f, 44100.0 },
        { "tilt", FilterType::tiltShelf, 1, 0, 700.0f, 192000.0 },
    };

    for (const auto& c : cases)
    {
        const auto set = designBand (c.type, c.frequency, 0.0f, 0.7f, c.slopeIndex, c.bellSlopeIndex, c.sampleRate);
        ASSERT_GE (set.count, 1) << c.name;

        for (int i = 0; i < set.count; ++i)
        {
            const auto& s = set.sections[i];
            // b0 = 1 together with b1 = a1 and b2 = a2 makes each section's transfer function
            // exactly 1 at every frequency.
            EXPECT_NEAR (s.b0, 1.0, 1e-9) << c.name << ": section " << i << " b0 must be 1";
            EXPECT_NEAR (s.b1, s.a1, 1e-9) << c.name << ": section " << i << " b1 must equal a1";
            EXPECT_NEAR (s.b2, s.a2, 1e-9) << c.name << ": section " << i << " b2 must equal a2";
        }
    }
}

TEST (BandDesign, BellKeepsItsAnalogShapeUpToNyquist)
{
    const auto set = designBand (FilterType::bell, 20000.0f, 12.0f, 1.0f, 1, 0, 48000.0);

    ASSERT_EQ (set.count, 1);
    // The bell reaches the full +12 dB at its centre and is still about 11.4 dB at 24 kHz instead
    // of being pulled to 0 dB at Nyquist; it stays at 0 dB at DC.
    EXPECT_NEAR (test::magnitudeDb (set, 20000.0, 48000.0), 12.0, 1e-6) << "+12 dB bell at 20 kHz, 48 kHz";
    EXPECT_NEAR (test::magnitudeDb (set, 24000.0, 48000.0), 11.4, 0.1) << "the same bell at Nyquist";
    EXPECT_NEAR (test::magnitudeDb (set, 0.0, 48000.0), 0.0, 1e-9) << "the same bell at DC";
}

TEST (BandDesign, FrequencyAndQAreClampedBeforeDesigning)
{
    struct ClampCase
    {
        const char* name;
        double frequency, q, clampedFrequency, clampedQ;
    };
    const ClampCase cases[] {
        { "1 Hz designs as 5 Hz", 1.0, 1.0, 5.0, 1.0 },
        { "30 kHz at 48 kHz designs as 0.499 fs", 30000.0, 1.0, 0.499 * 48000.0, 1.0 },
        { "Q 0.01 designs as 0.025", 1000.0, 0.01, 1000.0, 0.025 },
        { "Q 1000 designs as 100", 1000.0, 1000.0, 1000.0, 100.0 },
    };

    // Each out-of-range setting must give the same coefficients, bit for bit, as its clamped
    // value. This holds for every type from bell to tilt shelf and for slope indices 0, 1, 3 and
    // 8. Frequency is held between 5 Hz and 0.499 fs, and Q between 0.025 and 100.
    for (const auto& c : cases)
        for (int type = FilterType::bell; type <= FilterType::tiltShelf; ++type)
            for (const auto slope : { 0, 1, 3, 8 })
                expectSameSet (designFilter (type, c.frequency, 6.0, c.q, slope, 48000.0),
                               designFilter (type, c.clampedFrequency, 6.0, c.clampedQ, slope, 48000.0),
                               std::string (c.name) + ", type " + std::to_string (type) + ", slope index "
                                   + std::to_string (slope));
}

TEST (BandDesign, TwelveDbShelfIsTheCookbookShelfNearNyquist)
{
    for (const auto type : { FilterType::lowShelf, FilterType::highShelf })
    {
        CoefficientSet cookbook;
        // Frequency and Q pass through float, just as designBand receives them, so both sides
        // start from the same rounded values and the bit-for-bit comparison can hold.
        addRbjShelf (cookbook, 48000.0, double (float (0.35 * 48000.0)), 6.0, type, double (0.7f));
        expectSameSet (designBand (type, float (0.35 * 48000.0), 6.0f, 0.7f, 1, 0, 48000.0), cookbook,
                       "12 dB/oct shelf at 0.35 fs, type " + std::to_string (type));
    }
}

TEST (BandDesign, TwelveDbShelfIsTheMatchedShelfWhileItFollowsTheAnalogShelf)
{
    const auto matched = designFilter (FilterType::lowShelf, 4800.0, 6.0, double (0.7071f), 1, 48000.0);
    // A match error of at most 0.0288 marks the matched shelf as following the analog shelf
    // closely enough for designBand to return it alone.
    ASSERT_LE (shelfMatchError (matched, true, 4800.0, 6.0, double (0.7071f), 48000.0), 0.0288)
        << "a gentle shelf at 0.1 fs follows the analog shelf";
    expectSameSet (designBand (FilterType::lowShelf, 4800.0f, 6.0f, 0.7071f, 1, 0, 48000.0), matched,
                   "gentle low shelf at 0.1 fs");
}

TEST (BandDesign, TwelveDbShelfFallsBackToTheCookbookWhereTheMatchedOneOvershoots)
{
    const auto q = double (0.3f);
    const auto matched = designFilter (FilterType::lowShelf, 4800.0, -30.0, q, 1, 48000.0);
    // An error of at least 0.0288 + 0.0271 is far enough above the bound of the previous test that
    // designBand returns the cookbook shelf unchanged.
    ASSERT_GE (shelfMatchError (matched, true, 4800.0, -30.0, q, 48000.0), 0.0288 + 0.0271)
        << "a wide -30 dB shelf at 0.1 fs leaves the analog shelf's range";

    CoefficientSet cookbook;
    addRbjShelf (cookbook, 48000.0, 4800.0, -30.0, FilterType::lowShelf, q);
    expectSameSet (designBand (FilterType::lowShelf, 4800.0f, -30.0f, 0.3f, 1, 0, 48000.0), cookbook,
                   "wide -30 dB low shelf at 0.1 fs");
}

TEST (BandDesign, TwelveDbShelfBlendsCoefficientByCoefficientBetween027And030Fs)
{
    const auto frequency = 0.285 * 48000.0;   // halfway: the blend weight is (3 - 2 t) t^2 = 0.5
    const auto q = double (0.7f);
    const auto matched = designFilter (FilterType::highShelf, frequency, 3.0, q, 1, 48000.0);
    ASSERT_LE (shelfMatchError (matched, false, frequency, 3.0, q, 48000.0), 0.0288);

    CoefficientSet cookbook;
    addRbjShelf (cookbook, 48000.0, frequency, 3.0, FilterType::highShelf, q);
    const auto blended = designBand (FilterType::highShelf, float (frequency), 3.0f, 0.7f, 1, 0, 48000.0);

    ASSERT_EQ (blended.count, 1);
    const double BiquadSection::*fields[] { &BiquadSection::b0, &BiquadSection::b1, &BiquadSection::b2,
                                            &BiquadSection::a1, &BiquadSection::a2 };
    for (const auto field : fields)
    {
        const auto m = matched.sections[0].*field;
        const auto r = cookbook.sections[0].*field;
        // With t = (0.285 - 0.27) / (0.30 - 0.27) = 0.5, the weight is (3 - 1) * 0.25 = 0.5, so
        // each blended coefficient must be the midpoint of the matched and cookbook values.
        EXPECT_NEAR (blended.sections[0].*field, m + (r - m) * 0.5, 1e-6) << "coefficient halfway at 0.285 fs";
        // If the two designs were equal, the midpoint check would pass without any blending taking
        // place.
        EXPECT_NE (m, r) << "the matched and the cookbook shelf must differ there";
    }
}

TEST (BandDesign, UnknownTypeOrUnusableSampleRateIsUnity)
{
    // A count of 0 means an empty cascade, which leaves the signal unchanged.
    EXPECT_EQ (designBand (8, 1000.0f, 6.0f, 1.0f, 1, 0, 48000.0).count, 0) << "type 8";
    EXPECT_EQ (designBand (-1, 1000.0f, 6.0f, 1.0f, 1, 0, 48000.0).count, 0) << "type -1";
    EXPECT_EQ (designBand (FilterType::bell, 1000.0f, 6.0f, 1.0f, 1, 2, 0.0).count, 0) << "sample rate 0";
    EXPECT_EQ (designBand (FilterType::lowShelf, 1000.0f, 6.0f, 1.0f, 1, 0, std::nan ("")).count, 0)
        << "sample rate NaN";
}

TEST (BandDesign, NonFiniteGainDesignsFlat)
{
    const auto set = designBand (FilterType::bell, 1000.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 1, 0, 48000.0);
    // A NaN gain must give a 0 dB response rather than NaN coefficients.
    EXPECT_NEAR (test::magnitudeDb (set, 1000.0, 48000.0), 0.0, 1e-9) << "a NaN gain designs as 0 dB";
}

TEST (BandDesign, NotchAndBandPassHaveTheirUnityPoints)
{
    const auto notch = designBand (FilterType::notch, 1000.0f, 12.0f, 2.0f, 1, 0, 48000.0);
    // cascadeMagnitude takes radians per sample, so 2π * 1000 / 48000 is 1 kHz. The notch passes
    // DC at exactly 1 and nulls its centre whatever its 12 dB gain.
    EXPECT_NEAR (cascadeMagnitude (notch, 0.0), 1.0, 1e-12) << "notch at DC";
    EXPECT_LT (cascadeMagnitude (notch, 2.0 * test::pi * 1000.0 / 48000.0), 1e-9) << "notch at its frequency";

    const auto bandPass = designBand (FilterType::bandPass, 1000.0f, 12.0f, 2.0f, 1, 0, 48000.0);
    EXPECT_NEAR (test::magnitudeDb (bandPass, 1000.0, 48000.0), 0.0, 1e-9) << "band pass at its peak";
    // The band pass is 0 dB at its peak and blocks DC, with its gain setting having no effect on
    // either point.
    EXPECT_LT (cascadeMagnitude (bandPass, 0.0), 1e-12) << "band pass at DC";
}

} // namespace
} // namespace quirn

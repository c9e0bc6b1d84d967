#include "equalizer/engine/BandDesign.h"
#include "equalizer/engine/FilterSettings.h"
#include "equalizer/engine/ShelfBatch.h"
#include "equalizer/engine/ShelfDesign.h"
#include "KernelPathFixture.h"
#include "SameBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace quirn;
using quirn::testing::sameSection;

struct ShelfRow
{
    double sampleRate;
    ShelfSettings settings;
};

// Low and high shelves from 10 Hz to 30 kHz (past the 0.499 fs clamp at every rate), finely
// through the blend region from 0.265 to 0.305 fs and on to Nyquist, gains -30..+30 dB with 0,
// the Q range with its ends, at four sample rates, and the rows a band meets only by accident:
// NaN and infinite settings.
std::vector<ShelfRow> sweep()
{
    std::vector<ShelfRow> rows;
    const float gains[] { -30.0f, -12.5f, -0.01f, 0.0f, 0.01f, 6.0f, 30.0f };
    const float qs[] { 0.025f, 0.1f, 0.3f, 0.7071f, 2.0f, 10.0f, 100.0f };
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const bool low : { true, false })
        {
            std::vector<float> frequencies;
            for (float f = 10.0f; f <= 30000.0f; f *= 1.19f)
                frequencies.push_back (f);
            for (double share = 0.265; share < 0.306; share += 0.0025)
                frequencies.push_back (float (share * rate));
            for (const double share : { 0.35, 0.45, 0.49, 0.4995 })
                frequencies.push_back (float (share * rate));

            for (const float f : frequencies)
                for (const float g : gains)
                    for (const float q : qs)
                        rows.push_back ({ rate, { low, f, g, q } });

            const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
            for (const auto& odd : { ShelfSettings { low, nan, 6.0f, 0.7f }, ShelfSettings { low, 1000.0f, nan, 0.7f },
                                     ShelfSettings { low, 1000.0f, 6.0f, nan }, ShelfSettings { low, 1000.0f, 6.0f, 0.0f },
                                     ShelfSettings { low, -50.0f, 6.0f, -1.0f }, ShelfSettings { low, inf, 6.0f, inf } })
                rows.push_back ({ rate, odd });
        }
    return rows;
}

int typeOf (const ShelfSettings& s) { return s.lowShelf ? FilterType::lowShelf : FilterType::highShelf; }

BiquadSection designedAlone (const ShelfSettings& s, double sampleRate)
{
    const auto design = designBand (typeOf (s), s.frequency, s.gainDb, s.q, 1, 0, sampleRate);
    EXPECT_EQ (design.count, 1) << "a 12 dB/oct shelf is one section";
    return design.sections[0];
}

class ShelfBatch : public quirn::testing::OnEachKernelPath
{
};

// Every row is designed in batches of every size from 1 to 16, so it sits in every lane
// position beside different neighbours, low and high shelves mixed; each time it must give
// designBand's bits.
TEST_P (ShelfBatch, GivesDesignBandsBitsInEveryLaneBesideAnyNeighbours)
{
    const auto rows = sweep();
    int mismatches = 0;
    for (int size = 1; size <= 16; ++size)
        for (size_t first = 0; first < rows.size(); first += static_cast<size_t> (size))
        {
            const auto rate = rows[first].sampleRate;
            ShelfSettings settings[16];
            BiquadSection sections[16];
            int count = 0;
            // A batch holds one sample rate.
            for (size_t i = first; i < rows.size() && count < size && rows[i].sampleRate == rate; ++i)
                settings[count++] = rows[i].settings;
            designTwelveDbShelves (settings, count, rate, sections);

            for (int lane = 0; lane < count; ++lane)
            {
                const auto& s = settings[lane];
                const auto e = designedAlone (s, rate);
                const auto& b = sections[lane];
                if (! sameSection (b, e) && ++mismatches <= 5)
                    ADD_FAILURE() << (s.lowShelf ? "low" : "high") << " shelf " << s.frequency << " Hz, " << s.gainDb
                                  << " dB, Q " << s.q << " at " << rate << " Hz in lane " << lane << " of " << count
                                  << " differs from designBand: b0 " << b.b0 << " vs " << e.b0 << ", b1 " << b.b1
                                  << " vs " << e.b1 << ", b2 " << b.b2 << " vs " << e.b2 << ", a1 " << b.a1 << " vs "
                                  << e.a1 << ", a2 " << b.a2 << " vs " << e.a2;
            }
        }
    EXPECT_EQ (mismatches, 0) << "shelves that differ from designBand";
}

// The table is only as strong as the branches it reaches: the matched shelf alone, the
// cookbook shelf alone, and blends of the two, by the match error and near Nyquist.
TEST_P (ShelfBatch, TableReachesTheMatchedTheCookbookAndTheBlendedShelf)
{
    int matched = 0, cookbook = 0, blended = 0;
    for (const auto& row : sweep())
    {
        const auto& s = row.settings;
        const auto design = designedAlone (s, row.sampleRate);
        const auto plain = designFilter (typeOf (s), s.frequency, s.gainDb, s.q, 1, row.sampleRate);
        CoefficientSet rbj;
        addRbjShelf (rbj, row.sampleRate, s.frequency, std::isfinite (s.gainDb) ? s.gainDb : 0.0, typeOf (s), s.q);
        const bool isMatched = sameSection (design, plain.sections[0]);
        const bool isCookbook = sameSection (design, rbj.sections[0]);
        matched += isMatched && ! isCookbook;
        cookbook += isCookbook && ! isMatched;
        blended += ! isMatched && ! isCookbook;
    }
    EXPECT_GT (matched, 1000) << "rows designed as the matched shelf";
    EXPECT_GT (cookbook, 1000) << "rows designed as the cookbook shelf";
    EXPECT_GT (blended, 100) << "rows blended between the two";
}

TEST_P (ShelfBatch, DesignsNothingForACountOutsideOneToSixteen)
{
    ShelfSettings settings[17];
    for (const int count : { 0, -1, 17 })
    {
        BiquadSection sections[17];
        sections[0].b0 = 7.0;
        designTwelveDbShelves (settings, count, 48000.0, sections);
        EXPECT_EQ (sections[0].b0, 7.0) << "a batch of " << count << " shelves writes no section";
    }
}

INSTANTIATE_TEST_SUITE_P (Paths, ShelfBatch, quirn::testing::everyKernelPath, quirn::testing::kernelPathName);

} // namespace

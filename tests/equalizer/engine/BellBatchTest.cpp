#include "equalizer/engine/BandDesign.h"
#include "equalizer/engine/BellBatch.h"
#include "KernelPathFixture.h"
#include "SameBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace quirn;
using quirn::testing::sameSection;

struct BellRow
{
    double sampleRate;
    BellSettings settings;
};

// Frequencies from 10 Hz to 30 kHz (past 0.98 pi and past the 0.499 fs clamp at every rate),
// gains -30..+30 dB with 0, the Q range with its ends, at four sample rates, and the rows a
// band can meet only by accident: NaN and infinite settings, gains beyond any exponent.
std::vector<BellRow> sweep()
{
    std::vector<BellRow> rows;
    const float gains[] { -30.0f, -12.5f, -0.01f, 0.0f, 0.01f, 6.0f, 30.0f };
    const float qs[] { 0.025f, 0.1f, 0.7071f, 1.0f, 4.0f, 40.0f };
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (float f = 10.0f; f <= 30000.0f; f *= 1.19f)
            for (const float g : gains)
                for (const float q : qs)
                    rows.push_back ({ rate, { f, g, q } });
        for (const float f : { float (0.49 * rate), float (0.4995 * rate), 21900.0f, 30000.0f })
            rows.push_back ({ rate, { f, 6.0f, 1.0f } });

        const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
        for (const BellSettings odd : { BellSettings { nan, 6.0f, 1.0f }, BellSettings { 1000.0f, nan, 1.0f },
                                        BellSettings { 1000.0f, 6.0f, nan }, BellSettings { 1000.0f, inf, 1.0f },
                                        BellSettings { 1000.0f, -inf, 1.0f }, BellSettings { 1000.0f, 3.0e38f, 1.0f },
                                        BellSettings { 1000.0f, -3.0e38f, 1.0f }, BellSettings { 1000.0f, 6.0f, 0.0f },
                                        BellSettings { -50.0f, 6.0f, -1.0f }, BellSettings { inf, 6.0f, inf } })
            rows.push_back ({ rate, odd });
    }
    return rows;
}

class BellBatch : public quirn::testing::OnEachKernelPath
{
};

// Every row is designed in batches of every size from 1 to 16, so it sits in every lane
// position beside different neighbours; each time it must give designBand's bits.
TEST_P (BellBatch, GivesDesignBandsBitsInEveryLaneBesideAnyNeighbours)
{
    const auto rows = sweep();
    int mismatches = 0;
    for (int size = 1; size <= 16; ++size)
        for (size_t first = 0; first < rows.size(); first += static_cast<size_t> (size))
        {
            BellSettings settings[16];
            BiquadSection sections[16];
            int count = 0;
            // A batch holds one sample rate.
            for (size_t i = first; i < rows.size() && count < size && rows[i].sampleRate == rows[first].sampleRate; ++i)
                settings[count++] = rows[i].settings;
            designTwelveDbBells (settings, count, rows[first].sampleRate, sections);

            for (int lane = 0; lane < count; ++lane)
            {
                const auto& s = settings[lane];
                const auto expected = designBand (0, s.frequency, s.gainDb, s.q, 1, 0, rows[first].sampleRate);
                ASSERT_EQ (expected.count, 1);
                const auto& e = expected.sections[0];
                const auto& b = sections[lane];
                const bool same = sameSection (b, e);
                if (! same && ++mismatches <= 5)
                    ADD_FAILURE() << "bell " << s.frequency << " Hz, " << s.gainDb << " dB, Q " << s.q << " at "
                                  << rows[first].sampleRate << " Hz in lane " << lane << " of " << count
                                  << " differs from designBand: b0 " << b.b0 << " vs " << e.b0 << ", b1 " << b.b1
                                  << " vs " << e.b1 << ", b2 " << b.b2 << " vs " << e.b2 << ", a1 " << b.a1 << " vs "
                                  << e.a1 << ", a2 " << b.a2 << " vs " << e.a2;
            }
        }
    EXPECT_EQ (mismatches, 0) << "bells that differ from designBand";
}

TEST_P (BellBatch, DesignsNothingForACountOutsideOneToSixteen)
{
    BellSettings settings[17];
    for (const int count : { 0, -1, 17 })
    {
        BiquadSection sections[17];
        sections[0].b0 = 7.0;
        designTwelveDbBells (settings, count, 48000.0, sections);
        EXPECT_EQ (sections[0].b0, 7.0) << "a batch of " << count << " bells writes no section";
    }
}

INSTANTIATE_TEST_SUITE_P (Paths, BellBatch, quirn::testing::everyKernelPath, quirn::testing::kernelPathName);

} // namespace

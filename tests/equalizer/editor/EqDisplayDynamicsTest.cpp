/*
 * Checks how the display follows the dynamic gain that the processor publishes for each band. The
 * label's "now" readout is polled at about 8 Hz and shown in tenths with a hysteresis, and the
 * live band curve adds that gain unless the band is bypassed. A last test compares a direct paint
 * with a second paint that reuses the cached curve layer.
 */
#include "DisplayRig.h"

#include <gtest/gtest.h>

namespace quirn::test
{
namespace
{
using quirn::test::operator<<;

struct ReadoutRow
{
    const char* name;
    std::vector<float> published;   // one value per poll
    const char* expectedNow;
};

class DynamicReadout : public ::testing::TestWithParam<ReadoutRow>
{
};

TEST_P (DynamicReadout, ShowsTheGainInTenthsAtAboutEightHertz)
{
    const auto& row = GetParam();
    DisplayRig rig;
    rig.setBand (0, { FilterType::bell, 440.0f, 2.0f, 2.0f, 1, false, -6.0f });
    for (const auto value : row.published)
    {
        // The value is stored in the processor's per-band atomic, as the audio side publishes it,
        // before enough frames pass for one poll.
        rig.processor.dynamicGainDb[0].store (value);
        for (int i = 0; i < 8; ++i)  // 8 frames of 1/60 s pass the 0.125 s poll once
            rig.tick();
    }
    EXPECT_TRUE (rig.display->getLabelText (0, false).endsWith (juce::String ("now ") + row.expectedNow))
        << row.name << ": " << rig.display->getLabelText (0, false);
}

INSTANTIATE_TEST_SUITE_P (
    Polls, DynamicReadout,
    ::testing::Values (ReadoutRow { "rounded to a tenth", { -3.27f }, "-3.3 dB" },
                       ReadoutRow { "under 0.05 dB shows none", { -3.27f, 0.04f }, "0.0 dB" },
                       ReadoutRow { "a move under 0.15 dB keeps the shown value", { -3.27f, -3.37f }, "-3.3 dB" },
                       ReadoutRow { "a move of 0.15 dB or more is shown", { -3.27f, -3.45f }, "-3.5 dB" }),
    rowName<ReadoutRow>);

TEST (DynamicCurves, TheLiveCurveCarriesTheDynamicGainAndTheRestCurveDoesNot)
{
    DisplayRig rig;
    rig.setBand (0, { FilterType::bell, 1000.0f, 2.0f, 1.0f, 1, false, -9.0f });
    rig.processor.dynamicGainDb[0].store (-5.0f);
    rig.tick();
    const auto column = (size_t) std::lround ((DisplayRig::xOf (1000.0f) - 1.0f) / 2.0f);
    // The +2 dB set gain plus the -5 dB published gain gives -3 dB at the bell's centre, in the
    // band curve and in the total.
    EXPECT_NEAR (rig.display->getBandCurve (0)[column], -3.0f, 0.1f) << "+2 dB set, -5 dB moved by the dynamics";
    EXPECT_NEAR (rig.display->getTotalCurve()[column], -3.0f, 0.1f);

    // Once bypassed, only the set 2 dB is drawn.
    setRealValue (*rig.band (0).byp, 1.0f);
    rig.tick();
    EXPECT_NEAR (rig.display->getBandCurve (0)[column], 2.0f, 0.1f) << "a bypassed band is drawn without its dynamic gain";
}

TEST (CurveCache, TheCachedLayerShowsWhatTheDirectDrawingShowed)
{
    DisplayRig rig;
    rig.setBand (0, { FilterType::bell, 1000.0f, 6.0f, 2.0f });
    rig.setBand (1, { FilterType::highShelf, 6000.0f, -4.0f, 0.7071f, 1, true });
    rig.display->selectBand (0);
    rig.tick();
    // The first render paints the curves directly and fills the layer; the second reuses it, so
    // the two may differ by at most 2 per channel.
    const auto direct = rig.render();
    const auto cached = rig.render();
    int largest = 0;
    juce::Point<int> where;
    for (int y = 0; y < direct.getHeight(); ++y)
        for (int x = 0; x < direct.getWidth(); ++x)
        {
            const auto a = direct.getPixelAt (x, y), b = cached.getPixelAt (x, y);
            const auto d = std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                       std::abs (a.getBlue() - b.getBlue()) });
            if (d > largest)
                largest = d, where = { x, y };
        }
    EXPECT_LE (largest, 2) << "the second paint reuses the curve layer; largest difference at " << where.toString();
    kalvo::test::writePng (cached, "eq_display_selected_and_bypassed");
}
}
}

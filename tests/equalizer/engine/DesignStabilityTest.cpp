#include <gtest/gtest.h>

#include "MagnitudeProbe.h"
#include "equalizer/engine/BandDesign.h"

#include <random>

namespace quirn
{
namespace
{

TEST (DesignStability, EverySettingDesignsFiniteSectionsWithPolesInsideTheUnitCircle)
{
    std::mt19937 random (20261215);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    std::uniform_int_distribution<int> type (0, 7), slope (0, 8), bellSlope (0, 4);

    for (int i = 0; i < 200000; ++i)
    {
        const auto fs = 22050.0 * std::pow (192000.0 / 22050.0, unit (random));
        const auto f = float (10.0 * std::pow (3000.0, unit (random)));
        const auto gain = float (-84.0 + 168.0 * unit (random));
        const auto q = float (0.025 * std::pow (1600.0, unit (random)));
        const auto t = type (random), s = slope (random), b = bellSlope (random);

        const auto set = designBand (t, f, gain, q, s, b, fs);

        for (int k = 0; k < set.count; ++k)
        {
            const auto& c = set.sections[k];
            const auto finite = std::isfinite (c.b0) && std::isfinite (c.b1) && std::isfinite (c.b2)
                             && std::isfinite (c.a1) && std::isfinite (c.a2);
            ASSERT_TRUE (finite) << "type " << t << ", " << f << " Hz, " << gain << " dB, Q " << q << ", slope " << s
                                 << ", bell slope " << b << ", fs " << fs << ": section " << k;
            ASSERT_LT (test::poleRadius (c), 1.0) << "type " << t << ", " << f << " Hz, " << gain << " dB, Q " << q << ", slope "
                                                   << s << ", bell slope " << b << ", fs " << fs << ": section " << k;
        }
    }
}

} // namespace
} // namespace quirn

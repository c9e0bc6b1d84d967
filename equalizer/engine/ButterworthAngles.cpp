/*
 * Fills a table of sin and cos of k pi / (2N) once, when the module loads, for N from 1 to 16 and
 * k from 0 to 2N. Each lookup clamps the order to 1..16 and k to 0..32, so an order of 20 reads
 * row 16.
 */
#include "ButterworthAngles.h"

#include <algorithm>
#include <cmath>

namespace quirn
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr int maxOrder = 16;

struct AngleTable
{
    // Row 0 and the entries past column 2N of row N are never filled, so they stay zero.
    double sine[maxOrder + 1][2 * maxOrder + 1] {};
    double cosine[maxOrder + 1][2 * maxOrder + 1] {};

    AngleTable() noexcept
    {
        for (int n = 1; n <= maxOrder; ++n)
            for (int k = 0; k <= 2 * n; ++k)
            {
                const auto angle = k * pi / (2.0 * n);
                sine[n][k] = std::sin (angle);
                cosine[n][k] = std::cos (angle);
            }
    }
};

const AngleTable table;

int clampedOrder (int order) noexcept { return std::clamp (order, 1, maxOrder); }
int clampedStep (int k) noexcept { return std::clamp (k, 0, 2 * maxOrder); }
} // namespace

double butterworthSine (int order, int k) noexcept
{
    return table.sine[clampedOrder (order)][clampedStep (k)];
}

double butterworthCosine (int order, int k) noexcept
{
    return table.cosine[clampedOrder (order)][clampedStep (k)];
}

} // namespace quirn

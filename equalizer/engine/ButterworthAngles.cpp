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
    double sine[maxOrder + 1][maxOrder / 2 + 1] {};
    double cosine[maxOrder + 1][maxOrder / 2 + 1] {};

    AngleTable() noexcept
    {
        for (int n = 1; n <= maxOrder; ++n)
            for (int i = 1; i <= n / 2; ++i)
            {
                const auto theta = (2 * i - 1) * pi / (2.0 * n);
                sine[n][i] = std::sin (theta);
                cosine[n][i] = std::cos (theta);
            }
    }
};

const AngleTable table;

int clampedOrder (int order) noexcept { return std::clamp (order, 1, maxOrder); }
int clampedIndex (int i) noexcept { return std::clamp (i, 0, maxOrder / 2); }
} // namespace

double butterworthSine (int order, int i) noexcept
{
    return table.sine[clampedOrder (order)][clampedIndex (i)];
}

double butterworthCosine (int order, int i) noexcept
{
    return table.cosine[clampedOrder (order)][clampedIndex (i)];
}

} // namespace quirn

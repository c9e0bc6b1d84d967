/*
 * Measures the scalar lane versions of exponential, sineAndCosine and cosine against the standard
 * library, counting the error in units in the last place. A helper samples each range at 200001
 * evenly spaced points and keeps the worst error and where it fell. Each range carries its own
 * allowance, one ulp unless raised. Separate checks cover zero, infinities, NaN, overflow and the
 * subnormal range.
 */
#include "equalizer/engine/LaneMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
using namespace quirn;

// How many representable doubles lie between a and b.
double ulpsBetween (double a, double b)
{
    if (a == b)
        return 0.0;
    // Divides the gap by the spacing of doubles at b, found by stepping b once toward 2b, which is
    // away from zero. For example, b = 1 gives a spacing of 2^-52, so a difference of 2^-51 counts
    // as 2 ulps. b must be nonzero unless a equals it, since nextafter(0, 0) is 0.
    return std::abs (a - b) / std::abs (std::nextafter (b, 2.0 * b) - b);
}

struct Range
{
    const char* name;
    double from, to;
    // One ulp unless a range asks for more, as the far sine range does with 2.
    double allowedUlps = 1.0;
};

// The largest error in ulps of function against reference over 200001 points of the range.
template <typename Function, typename Reference>
double largestError (const Range& range, Function&& function, Reference&& reference, double& worstAt)
{
    double largest = 0.0;
    for (int i = 0; i <= 200000; ++i)
    {
        // i / 200000.0 runs from 0 to 1 inclusive, so both ends are sampled. For -9 to 9 the step
        // is 0.00009.
        const double x = range.from + (range.to - range.from) * i / 200000.0;
        const double error = ulpsBetween (function (x), reference (x));
        if (error > largest)
        {
            largest = error;
            worstAt = x;
        }
    }
    return largest;
}

TEST (LaneMath, ExponentialIsWithinOneUlp)
{
    // The top end, 709.7, stays just below ln of the largest double (about 709.78), so the
    // reference stays finite. The bottom end, -708, stays above where results turn subnormal.
    for (const auto& range : { Range { "gains in dB over 40 times ln 10", -9.0, 9.0 },
                               Range { "pole radii", -40.0, 0.0 },
                               Range { "the whole normal range", -708.0, 709.7 } })
    {
        double worstAt = 0.0;
        const double error = largestError (range, exponential<ScalarLane>, [] (double x) { return std::exp (x); }, worstAt);
        EXPECT_LE (error, range.allowedUlps) << "exp over " << range.name << ": " << error << " ulp at " << worstAt;
    }
}

TEST (LaneMath, ExponentialAtTheEdges)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ (exponential<ScalarLane> (0.0), 1.0) << "e^0";
    EXPECT_EQ (exponential<ScalarLane> (-inf), 0.0) << "e^-inf";
    // -800 lies below ln of the smallest subnormal (about -744.4), so the exact result rounds to
    // zero.
    EXPECT_EQ (exponential<ScalarLane> (-800.0), 0.0) << "e^-800 underflows to 0";
    EXPECT_EQ (exponential<ScalarLane> (inf), inf) << "e^inf";
    EXPECT_EQ (exponential<ScalarLane> (710.0), inf) << "e^710 overflows";
    EXPECT_TRUE (std::isnan (exponential<ScalarLane> (std::nan ("")))) << "e^NaN";

    // Subnormal results keep their value to within one step of the smallest subnormal.
    const double smallest = std::numeric_limits<double>::denorm_min();
    // These points run through the subnormal range to just past its low end. A tolerance of one
    // denorm_min allows for last-bit rounding of results with few significant bits.
    for (const double x : { -709.5, -720.0, -740.0, -745.0 })
        EXPECT_NEAR (exponential<ScalarLane> (x), std::exp (x), smallest) << "e^" << x << " in the subnormal range";
}

TEST (LaneMath, SineAndCosineAreWithinOneUlpOverTheDesignRange)
{
    constexpr double pi = 3.14159265358979323846;
    // The range around 1000 tests argument reduction far outside 0 to pi and is allowed 2 ulps
    // instead of 1.
    for (const auto& range : { Range { "0 to pi, the design's range", 0.0, pi },
                               Range { "-10 to 10", -10.0, 10.0 },
                               Range { "around 1000, far beyond the design's", 990.0, 1010.0, 2.0 } })
    {
        double worstAt = 0.0;
        const double sineError = largestError (
            range, [] (double x) { return sineAndCosine<ScalarLane> (x).sine; }, [] (double x) { return std::sin (x); }, worstAt);
        EXPECT_LE (sineError, range.allowedUlps) << "sin over " << range.name << ": " << sineError << " ulp at " << worstAt;
        const double cosineError = largestError (
            range, [] (double x) { return sineAndCosine<ScalarLane> (x).cosine; }, [] (double x) { return std::cos (x); }, worstAt);
        EXPECT_LE (cosineError, range.allowedUlps) << "cos over " << range.name << ": " << cosineError << " ulp at " << worstAt;
    }
    // A NaN argument must also give NaN from cosine.
    EXPECT_TRUE (std::isnan (cosine<ScalarLane> (std::nan ("")))) << "cos NaN";
}

} // namespace

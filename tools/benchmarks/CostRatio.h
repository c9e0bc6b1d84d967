#pragma once

#include <algorithm>
#include <chrono>
#include <limits>

namespace quirn::benchmarks
{
/** Mean seconds of one call of f over a round of calls. */
template <typename Function>
double secondsPerCall (Function&& f)
{
    // Short rounds: on a shared machine more of them run uninterrupted.
    constexpr int calls = 100;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        f();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() / calls;
}

/** The cost of a relative to b: the ratio of their least mean times over rounds that alternate
    between them, so that both meet the same machine and a round another process interrupted
    does not count. */
template <typename A, typename B>
double costRatio (A&& a, B&& b)
{
    constexpr int rounds = 500;
    auto bestA = std::numeric_limits<double>::max(), bestB = bestA;
    for (int round = 0; round < rounds; ++round)
    {
        bestA = std::min (bestA, secondsPerCall (a));
        bestB = std::min (bestB, secondsPerCall (b));
    }
    return bestA / bestB;
}
} // namespace quirn::benchmarks

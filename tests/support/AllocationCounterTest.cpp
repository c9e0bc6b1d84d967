/*
 * Checks that an AllocationCounter counts only the allocations made while it lives. The int made
 * before outer is left out. The double made inside inner counts for inner alone, so outer ends at
 * three.
 */
#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace kalvo::testing
{
namespace
{
// Keeps the optimiser from eliding an allocation whose result is otherwise unused.
void escape (void* p) { asm volatile ("" : : "g"(p) : "memory"); }
}

TEST (AllocationCounter, CountsOperatorNewAndMallocOnlyInsideItsScope)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer owns the allocator";

    // Made before any counter exists, so no scope counts it.
    auto before = std::make_unique<int> (1);
    AllocationCounter outer;
    auto a = std::make_unique<int> (2);
    std::vector<float> v (100);
    void* raw = std::malloc (64);
    escape (a.get());
    escape (v.data());
    escape (raw);
    {
        // While inner lives, its allocations go to it and not to outer.
        AllocationCounter inner;
        auto b = std::make_unique<double> (3.0);
        escape (b.get());
        EXPECT_EQ (inner.getCount(), 1) << "one operator new inside the inner scope";
    }
    // Freeing raw is no allocation; the expected three leave it out.
    std::free (raw);
    EXPECT_EQ (outer.getCount(), 3) << "operator new, vector storage and malloc; the inner scope counts its own";
}
}

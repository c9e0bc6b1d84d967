/*
 * Checks on SSE builds that ScopedDenormalFlush sets the flush bits of the thread's MXCSR register
 * while it lives, so a denormal product becomes zero. When it ends, it restores the register, or
 * leaves on any modes that were already set. The fixture reads the register at construction and
 * writes it back in TearDown.
 */
#include "framework/processor/ScopedDenormalFlush.h"

#include <gtest/gtest.h>

#if JUCE_USE_SSE_INTRINSICS
namespace kalvo::testing
{
namespace
{
constexpr unsigned int flushBits = 0x8040;

float productOf (float a, float b)
{
    // volatile forces the multiply to run at run time under the current register, rather than
    // being folded by the compiler.
    volatile float x = a, y = b;
    return x * y;
}

/** Runs the test body with the thread's control register set to start and puts it back afterwards. */
class ScopedDenormalFlushTest : public ::testing::Test
{
protected:
    void TearDown() override { _mm_setcsr (original); }
    const unsigned int original = _mm_getcsr();
};
}

TEST_F (ScopedDenormalFlushTest, FlushesInsideAndPutsTheRegisterBack)
{
    const auto start = original & ~flushBits;
    _mm_setcsr (start);
    ASSERT_NE (productOf (1.0e-30f, 1.0e-10f), 0.0f) << "without flushing, 1e-40 is a denormal";
    {
        const ScopedDenormalFlush flush;
        EXPECT_EQ (productOf (1.0e-30f, 1.0e-10f), 0.0f) << "a denormal result is flushed to zero";
        EXPECT_EQ (_mm_getcsr() & flushBits, flushBits);
    }
    EXPECT_EQ (_mm_getcsr() & ~0x3fu, start & ~0x3fu) << "the register returns to its value before (exception flags aside)";
}

TEST_F (ScopedDenormalFlushTest, LeavesTheModesOnWhenTheyWereOn)
{
    _mm_setcsr (original | flushBits);
    {
        const ScopedDenormalFlush flush;
        EXPECT_EQ (productOf (1.0e-30f, 1.0e-10f), 0.0f);
    }
    EXPECT_EQ (_mm_getcsr() & flushBits, flushBits) << "modes the host had on stay on";
}
}
#endif

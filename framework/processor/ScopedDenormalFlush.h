#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#if JUCE_USE_SSE_INTRINSICS
 #include <immintrin.h>
#endif

namespace kalvo
{
/** Flushes denormal results and inputs to zero for its lifetime, as juce::ScopedNoDenormals does,
    but writes the control register only when those modes are not on already: hosts mostly run
    their audio threads with them on, and each write of the register stalls the pipeline. */
class ScopedDenormalFlush
{
public:
    /** Turns flush-to-zero and denormals-are-zero on unless both are on. */
    ScopedDenormalFlush() noexcept
    {
#if JUCE_USE_SSE_INTRINSICS
        if ((saved & flushBits) != flushBits)
            _mm_setcsr (saved | flushBits);
#endif
    }

    /** Puts back the register as it was, if it was changed. */
    ~ScopedDenormalFlush() noexcept
    {
#if JUCE_USE_SSE_INTRINSICS
        if ((saved & flushBits) != flushBits)
            _mm_setcsr (saved);
#endif
    }

private:
#if JUCE_USE_SSE_INTRINSICS
    static constexpr unsigned int flushBits = 0x8040;
    const unsigned int saved = _mm_getcsr();
#else
    juce::ScopedNoDenormals fallback;
#endif

    JUCE_DECLARE_NON_COPYABLE (ScopedDenormalFlush)
};
}

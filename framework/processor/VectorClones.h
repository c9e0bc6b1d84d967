#pragma once

/** Marks a plain loop function for compiling twice, for AVX2 and for the baseline, with the
    version chosen when the module loads; elsewhere it is an ordinary function. */
#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__)
 #define KALVO_VECTOR_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
 #define KALVO_VECTOR_CLONES
#endif

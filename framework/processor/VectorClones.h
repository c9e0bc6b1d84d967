#pragma once

/** Marks a plain loop function for compiling three times, for AVX-512, AVX2 and the baseline,
    with the version chosen when the module loads; elsewhere it is an ordinary function. No
    clone fuses a multiply and an add (AVX-512 could), so every machine computes the same figures. */
// ThreadSanitizer builds go without clones: the loader runs their resolvers before the
// sanitizer's runtime is up, which crashes the program at start.
#if defined(__SANITIZE_THREAD__)
 #define KALVO_THREAD_SANITIZER 1
#elif defined(__has_feature)
 #if __has_feature(thread_sanitizer)
  #define KALVO_THREAD_SANITIZER 1
 #endif
#endif

#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__) && ! defined(KALVO_THREAD_SANITIZER)
 #if defined(__clang__)
  // Clang knows no optimize attribute; this turns contraction off for the rest of the file
  // that includes this header.
  #pragma clang fp contract(off)
  #define KALVO_VECTOR_CLONES __attribute__ ((target_clones ("avx512f", "avx2", "default")))
  #define KALVO_VECTOR_VERSION(isa) __attribute__ ((target (isa)))
 #else
  #define KALVO_VECTOR_CLONES __attribute__ ((target_clones ("avx512f", "avx2", "default"), optimize ("fp-contract=off")))
  /** One of several versions of a function written for each target ("avx512f", "avx2", "default"). */
  #define KALVO_VECTOR_VERSION(isa) __attribute__ ((target (isa), optimize ("fp-contract=off")))
 #endif
#else
 #define KALVO_VECTOR_CLONES
#endif

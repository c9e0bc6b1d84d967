#pragma once

/** Marks a plain loop function for compiling twice, for AVX2 and for the baseline, with the
    version chosen when the module loads; elsewhere it is an ordinary function. */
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
 #define KALVO_VECTOR_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
 #define KALVO_VECTOR_CLONES
#endif

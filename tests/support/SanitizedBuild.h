#pragma once

// A sanitizer owns the allocator and intercepts the lock functions itself: the test support
// that interposes on them is compiled out.
#if defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define KALVO_SANITIZED_BUILD 1
 #endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define KALVO_SANITIZED_BUILD 1
#endif

/*
 * Counts heap allocations per thread by replacing glibc's malloc, calloc, realloc, aligned_alloc
 * and posix_memalign. Each replacement bumps the calling thread's innermost live AllocationCounter
 * and then calls glibc's own entry point. Counters nest through a thread_local pointer that each
 * constructor pushes and each destructor pops. Under address, thread or memory sanitizers the
 * replacements are left out and isAvailable() reports false.
 */
#include "AllocationCounter.h"

#include <cstddef>
#include <cstdlib>

#if defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define KALVO_SANITIZED_ALLOCATOR 1
 #endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define KALVO_SANITIZED_ALLOCATOR 1
#endif

namespace kalvo::testing
{
namespace
{
// Constant-initialised, so reading it inside malloc never allocates.
thread_local AllocationCounter* activeCounter = nullptr;
}

void countAllocation() noexcept
{
    // With no counter alive on this thread, allocations pass through uncounted.
    if (activeCounter != nullptr)
        ++activeCounter->count;
}

// The previous innermost counter is saved so the destructor can restore it; only the innermost one
// counts, so an outer scope misses allocations made while an inner one lives.
AllocationCounter::AllocationCounter() noexcept : enclosing (activeCounter)
{
    activeCounter = this;
}

AllocationCounter::~AllocationCounter()
{
    // Counters must be destroyed in reverse order of construction on their own thread, as scoped
    // objects are, for the restored chain to be right.
    activeCounter = enclosing;
}

bool AllocationCounter::isAvailable() noexcept
{
#if KALVO_SANITIZED_ALLOCATOR
    return false;
#else
    return true;
#endif
}
}

#if ! KALVO_SANITIZED_ALLOCATOR && defined(__GLIBC__)
// glibc's own entry points; the definitions below interpose on every allocation of the test
// binary, including those of libstdc++'s operator new.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);

void* malloc (std::size_t size) noexcept
{
    // The count is taken before the call, so an allocation that fails is counted too.
    kalvo::testing::countAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size) noexcept
{
    kalvo::testing::countAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* block, std::size_t size) noexcept
{
    kalvo::testing::countAllocation();
    return __libc_realloc (block, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    kalvo::testing::countAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    kalvo::testing::countAllocation();
    *result = __libc_memalign (alignment, size);
    // Returns 0 on success or when size is zero, and ENOMEM otherwise.
    return *result != nullptr || size == 0 ? 0 : 12; // ENOMEM
}
}
#endif

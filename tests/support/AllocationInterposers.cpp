/*
 * In glibc builds without a sanitizer, these definitions replace malloc, calloc, realloc,
 * aligned_alloc and posix_memalign. Each one first reports an allocation to the calling thread's
 * counter, then lets glibc's internal entry point do the work. Reporting comes before the real
 * call, so a request that fails still counts once.
 */
#include "ForbiddenCallCounter.h"
#include "SanitizedBuild.h"

#include <cstddef>

#if ! KALVO_SANITIZED_BUILD && defined(__GLIBC__)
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
    kalvo::testing::countAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size) noexcept
{
    kalvo::testing::countAllocation();
    return __libc_calloc (count, size);
}

// Counts once on every call, whether the block grows, shrinks or moves.
void* realloc (void* block, std::size_t size) noexcept
{
    kalvo::testing::countAllocation();
    return __libc_realloc (block, size);
}

// Served by glibc's memalign entry, with the same alignment and size.
void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    kalvo::testing::countAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    kalvo::testing::countAllocation();
    *result = __libc_memalign (alignment, size);
    // A null result fails only when size was nonzero; a zero size that gives null still reports
    // success.
    return *result != nullptr || size == 0 ? 0 : 12; // ENOMEM
}
}
#endif

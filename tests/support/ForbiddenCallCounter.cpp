/*
 * Keeps a thread-local pointer to the innermost live ForbiddenCallCounter. The interposers report
 * through countAllocation and countLock, which add only to that counter. A constructor pushes a
 * counter onto this per-thread chain and its destructor pops it. Counters must therefore end on
 * their own thread, in reverse order of construction.
 */
#include "ForbiddenCallCounter.h"
#include "SanitizedBuild.h"

namespace kalvo::testing
{
namespace
{
// Constant-initialised, so reading it inside malloc never allocates.
thread_local ForbiddenCallCounter* activeCounter = nullptr;

// An empty suffix for exactly one; e.g. 0 gives "0 allocations".
const char* plural (long count) { return count == 1 ? "" : "s"; }
}

void countAllocation() noexcept
{
    if (activeCounter != nullptr)
        ++activeCounter->calls.allocations;
}

void countLock (const char* function) noexcept
{
    if (activeCounter == nullptr)
        return;
    auto& calls = activeCounter->calls;
    // Post-increment tests the old count, so only the first lock stores its function name; e.g.
    // 0→1 sets firstLock, 1→2 leaves it.
    if (calls.locks++ == 0)
        calls.firstLock = function;
}

ForbiddenCallCounter::ForbiddenCallCounter() noexcept : enclosing (activeCounter)
{
    activeCounter = this;
}

ForbiddenCallCounter::~ForbiddenCallCounter()
{
    // Restores the counter that was active at construction, so an inner scope's calls never reach
    // the outer one.
    activeCounter = enclosing;
}

bool ForbiddenCallCounter::isAvailable() noexcept
{
#if KALVO_SANITIZED_BUILD
    return false;
#else
    return true;
#endif
}

std::ostream& operator<< (std::ostream& stream, const ForbiddenCalls& calls)
{
    stream << calls.allocations << " allocation" << plural (calls.allocations) << ", "
           << calls.locks << " lock" << plural (calls.locks);
    if (calls.firstLock != nullptr)
        stream << " (first " << calls.firstLock << ")";
    stream << ", " << calls.systemCalls << " system call" << plural (calls.systemCalls);
    // firstSystemCall holds -1 until a call is counted, so it is printed only when there is one.
    if (calls.systemCalls > 0)
        stream << " (first number " << calls.firstSystemCall << ")";
    return stream;
}
}

#pragma once

namespace kalvo::testing
{
/** Counts the heap allocations (malloc, calloc, realloc, aligned allocations and therefore every
    operator new) that the constructing thread makes while the object lives. Scopes nest; each
    counts its own. Under a sanitizer that owns the allocator nothing can be counted: check
    isAvailable() and skip. */
class AllocationCounter
{
public:
    /** Starts counting on this thread. */
    AllocationCounter() noexcept;
    /** Stops counting; an enclosing scope resumes. */
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    /** Allocations made by this thread since construction. */
    long getCount() const noexcept { return count; }
    /** Whether this build can count allocations at all. */
    static bool isAvailable() noexcept;

private:
    friend void countAllocation() noexcept;
    long count = 0;
    AllocationCounter* enclosing = nullptr;
};
}

#pragma once

#include <ostream>

namespace kalvo::testing
{
/** The calls that the audio thread must never make. */
struct ForbiddenCalls
{
    long allocations = 0;
    long locks = 0;
    /** Counted by runAsAudioThread() only. */
    long systemCalls = 0;
    /** The function of the first lock acquisition, for the failure message. */
    const char* firstLock = nullptr;
    /** The number of the first system call. */
    long firstSystemCall = -1;

    bool none() const noexcept { return allocations == 0 && locks == 0 && systemCalls == 0; }
};

/** For a failure message: "1 allocation, 2 locks (first pthread_mutex_lock), 0 system calls". */
std::ostream& operator<< (std::ostream& stream, const ForbiddenCalls& calls);

/** Counts the heap allocations (malloc, calloc, realloc, aligned allocations and therefore every
    operator new) and lock acquisitions (mutexes, read-write locks, spin locks, semaphores and
    condition waits, and so std::mutex, JUCE's CriticalSection and WaitableEvent) that the
    constructing thread makes while the object lives. Scopes nest; each counts its own. A build
    with a sanitizer, which owns these functions, counts nothing: check isAvailable() and skip. */
class ForbiddenCallCounter
{
public:
    /** Starts counting on this thread. */
    ForbiddenCallCounter() noexcept;
    /** Stops counting; an enclosing scope resumes. */
    ~ForbiddenCallCounter();

    ForbiddenCallCounter (const ForbiddenCallCounter&) = delete;
    ForbiddenCallCounter& operator= (const ForbiddenCallCounter&) = delete;

    /** The calls made by this thread since construction. */
    const ForbiddenCalls& getCalls() const noexcept { return calls; }
    /** Whether this build can count allocations and locks at all. */
    static bool isAvailable() noexcept;

private:
    friend void countAllocation() noexcept;
    friend void countLock (const char* function) noexcept;
    ForbiddenCalls calls;
    ForbiddenCallCounter* enclosing = nullptr;
};

// Called by the interposers, on the calling thread.
void countAllocation() noexcept;
void countLock (const char* function) noexcept;
}

/*
 * Tests runAsAudioThread against code whose forbidden calls are known. A table of rows
 * (std::mutex, CriticalSection, Thread::yield and empty code) gives exact counts of allocations,
 * locks and system calls. Other tests check that a trapped system call still returns the kernel's
 * answer, and that calls made by another thread during the run are not counted. Each test skips
 * where the counter or the system call trap is unavailable.
 */
#include "AudioThreadCheck.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/syscall.h>

namespace kalvo::testing
{
namespace
{
// One operator new[] for the array; the asm keeps it from being optimised away.
void allocate()
{
    auto block = std::make_unique<float[]> (64);
    asm volatile ("" : : "g"(block.get()) : "memory"); // kept, not elided
}

// An uncontended mutex still goes through the lock function, so it counts as one lock and no
// system call.
void lock()
{
    std::mutex mutex;
    const std::lock_guard<std::mutex> locked (mutex);
}

// The same for JUCE's CriticalSection: one lock, nothing else.
void enterCriticalSection()
{
    const juce::CriticalSection section;
    const juce::ScopedLock locked (section);
}

// What a contended juce::SpinLock does.
void yield() { juce::Thread::yield(); }

// The baseline row: starting and ending the checked thread adds nothing by itself.
void nothing() {}

// One row of the table: the code to run and the exact counts it must produce.
struct CheckedCode
{
    const char* name;
    void (*code)();
    long allocations, locks, systemCalls;
};
}

TEST (AudioThreadCheck, CountsEachForbiddenCallOfTheCode)
{
    if (! ForbiddenCallCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer owns the allocator and the lock functions";
    if (! canTrapSystemCalls())
        GTEST_SKIP() << "this system cannot trap a thread's system calls";

    const CheckedCode rows[] {
        { "std::mutex", lock, 0, 1, 0 },
        { "CriticalSection", enterCriticalSection, 0, 1, 0 },
        { "Thread::yield", yield, 0, 0, 1 },
        { "nothing, on a thread that starts and ends", nothing, 0, 0, 0 },
    };
    for (const auto& row : rows)
    {
        const auto calls = runAsAudioThread (row.code);
        EXPECT_EQ (calls.allocations, row.allocations) << row.name << ": " << calls;
        EXPECT_EQ (calls.locks, row.locks) << row.name << ": " << calls;
        EXPECT_EQ (calls.systemCalls, row.systemCalls) << row.name << ": " << calls;
    }
    // The single system call that Thread::yield makes is sched_yield, so it is also the first one
    // recorded.
    EXPECT_EQ (runAsAudioThread (yield).firstSystemCall, SYS_sched_yield);
    // The first allocation of a thread may map memory: only the allocation itself is certain.
    EXPECT_EQ (runAsAudioThread (allocate).allocations, 1);
}

TEST (AudioThreadCheck, TrappedCallsStillHappen)
{
    if (! ForbiddenCallCounter::isAvailable() || ! canTrapSystemCalls())
        GTEST_SKIP() << "system calls are not trapped here";

    long id = 0;
    // The listener lets the call go on, so the kernel's real thread id comes back.
    const auto calls = runAsAudioThread ([&] { id = ::syscall (SYS_gettid); });
    EXPECT_GT (id, 0) << "the thread's id, as the kernel answers it";
    EXPECT_EQ (calls.systemCalls, 1) << calls;
}

TEST (AudioThreadCheck, CountsNothingThatOtherThreadsDoMeanwhile)
{
    if (! ForbiddenCallCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer owns the allocator and the lock functions";

    // 0 while other waits; 1 once the checked code runs; 2 when other has made its calls.
    std::atomic<int> stage { 0 };
    std::thread other ([&] {
        while (stage.load() == 0)
            std::this_thread::yield();
        allocate();
        lock();
        yield();
        stage.store (2);
    });
    // The checked code only spins on the atomic: it waits without a call of its own.
    const auto calls = runAsAudioThread ([&] {
        // Releases other only from inside the checked code, so other's calls happen during the
        // run, on its own thread.
        stage.store (1);
        while (stage.load() != 2)
        {
        }
    });
    other.join();
    // Counting and the trap follow the checked thread alone, so other's allocation, lock and yield
    // leave these counts at zero.
    EXPECT_TRUE (calls.none()) << calls;
}
}

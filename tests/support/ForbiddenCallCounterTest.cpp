/*
 * Checks ForbiddenCallCounter on allocations and on locks. Allocations count only inside a
 * counter's scope, and a nested counter takes its own. Each kind of lock acquisition counts once,
 * and the first one's function name is kept for the message.
 */
#include "ForbiddenCallCounter.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace kalvo::testing
{
namespace
{
// Keeps the optimiser from eliding an allocation whose result is otherwise unused.
void escape (void* p) { asm volatile ("" : : "g"(p) : "memory"); }
}

TEST (ForbiddenCallCounter, CountsOperatorNewAndMallocOnlyInsideItsScope)
{
    if (! ForbiddenCallCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer owns the allocator";

    // Made before outer, so no counter sees it.
    auto before = std::make_unique<int> (1);
    ForbiddenCallCounter outer;
    auto a = std::make_unique<int> (2);
    std::vector<float> v (100);
    void* raw = std::malloc (64);
    escape (a.get());
    escape (v.data());
    escape (raw);
    {
        ForbiddenCallCounter inner;
        auto b = std::make_unique<double> (3.0);
        escape (b.get());
        EXPECT_EQ (inner.getCalls().allocations, 1) << "one operator new inside the inner scope";
    }
    // free is no allocation; the three counted before stand.
    std::free (raw);
    EXPECT_EQ (outer.getCalls().allocations, 3) << "operator new, vector storage and malloc; the inner scope counts its own";
}

TEST (ForbiddenCallCounter, CountsEveryKindOfLockAcquisition)
{
    if (! ForbiddenCallCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer intercepts the lock functions";

    // The mutex, section and event are built before the counter, so anything their setup does is
    // not counted.
    std::mutex mutex;
    const juce::CriticalSection section;
    juce::WaitableEvent event;
    ForbiddenCallCounter counter;
    mutex.lock();
    mutex.unlock();
    {
        // The try lock and the lock on the same section are two acquisitions, counted separately.
        const juce::ScopedTryLock tried (section);
        const juce::ScopedLock locked (section);
    }
    event.signal();
    // Signalled just before, so a zero timeout still succeeds; the signal and the wait each take a
    // lock, making five with the mutex and the section's two.
    EXPECT_TRUE (event.wait (0));
    EXPECT_EQ (counter.getCalls().locks, 5) << "std::mutex, CriticalSection tried and entered, an event signalled and waited on";
    // std::mutex's lock is the first acquisition, and it reaches pthread_mutex_lock.
    EXPECT_STREQ (counter.getCalls().firstLock, "pthread_mutex_lock");
}
}

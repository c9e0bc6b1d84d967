/*
 * In glibc builds without a sanitizer, defines the pthread mutex, read-write lock, spin lock,
 * semaphore and condition wait functions. Each one reports a lock to the calling thread's counter,
 * then forwards to the definition it hides. Every interposer goes through countAndForward: it
 * counts, resolves the hidden function once per interposer, and calls it with the same arguments.
 * Counting comes first, so a try, timed or clock variant counts even when it does not get the
 * lock.
 */
#include "ForbiddenCallCounter.h"
#include "SanitizedBuild.h"

#if ! KALVO_SANITIZED_BUILD && defined(__GLIBC__)
 #include <dlfcn.h>
 #include <pthread.h>
 #include <semaphore.h>

 #include <atomic>

namespace
{
// Counts the acquisition, then calls the definition that the interposer hides (glibc's),
// looked up on first use: before main, other libraries already take locks. One lookup per
// interposer.
template <auto interposer, typename... Arguments>
int countAndForward (const char* function, Arguments... arguments)
{
    using Hidden = int (*) (Arguments...);
    // Counted before the lookup and the call, so an acquisition that fails, times out or finds the
    // lock busy still counts once.
    kalvo::testing::countLock (function);
    // One slot per template instance, and the interposer is a template argument, so
    // pthread_mutex_lock and pthread_mutex_trylock each keep their own pointer.
    static std::atomic<Hidden> hidden { nullptr };
    // Relaxed order is enough here: threads racing on first use each store the address that dlsym
    // returns for the same name.
    auto next = hidden.load (std::memory_order_relaxed);
    if (next == nullptr)
    {
        // RTLD_NEXT searches past this binary, so the lookup skips the interposer itself and never
        // recurses. function is __func__, the symbol's exact name.
        next = reinterpret_cast<Hidden> (dlsym (RTLD_NEXT, function));
        hidden.store (next, std::memory_order_relaxed);
    }
    // The hidden function's return value comes back unchanged, so callers see its own result
    // codes.
    return next (arguments...);
}
}

// Every way to acquire a lock or wait for one that std::mutex, std::shared_mutex,
// std::condition_variable and JUCE's CriticalSection and WaitableEvent reach. The definitions
// in the test binary take the place of glibc's for every library it loads.
extern "C"
{
int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    return countAndForward<pthread_mutex_lock> (__func__, mutex);
}

// A trylock counts whether or not it gets the mutex.
int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
{
    return countAndForward<pthread_mutex_trylock> (__func__, mutex);
}

int pthread_mutex_timedlock (pthread_mutex_t* mutex, const timespec* until) noexcept
{
    return countAndForward<pthread_mutex_timedlock> (__func__, mutex, until);
}

int pthread_mutex_clocklock (pthread_mutex_t* mutex, clockid_t clock, const timespec* until) noexcept
{
    return countAndForward<pthread_mutex_clocklock> (__func__, mutex, clock, until);
}

int pthread_rwlock_rdlock (pthread_rwlock_t* lock) noexcept
{
    return countAndForward<pthread_rwlock_rdlock> (__func__, lock);
}

int pthread_rwlock_tryrdlock (pthread_rwlock_t* lock) noexcept
{
    return countAndForward<pthread_rwlock_tryrdlock> (__func__, lock);
}

int pthread_rwlock_timedrdlock (pthread_rwlock_t* lock, const timespec* until) noexcept
{
    return countAndForward<pthread_rwlock_timedrdlock> (__func__, lock, until);
}

int pthread_rwlock_clockrdlock (pthread_rwlock_t* lock, clockid_t clock, const timespec* until) noexcept
{
    return countAndForward<pthread_rwlock_clockrdlock> (__func__, lock, clock, until);
}

int pthread_rwlock_wrlock (pthread_rwlock_t* lock) noexcept
{
    return countAndForward<pthread_rwlock_wrlock> (__func__, lock);
}

int pthread_rwlock_trywrlock (pthread_rwlock_t* lock) noexcept
{
    return countAndForward<pthread_rwlock_trywrlock> (__func__, lock);
}

int pthread_rwlock_timedwrlock (pthread_rwlock_t* lock, const timespec* until) noexcept
{
    return countAndForward<pthread_rwlock_timedwrlock> (__func__, lock, until);
}

int pthread_rwlock_clockwrlock (pthread_rwlock_t* lock, clockid_t clock, const timespec* until) noexcept
{
    return countAndForward<pthread_rwlock_clockwrlock> (__func__, lock, clock, until);
}

// Spin locks count the same way, though they never sleep.
int pthread_spin_lock (pthread_spinlock_t* lock) noexcept
{
    return countAndForward<pthread_spin_lock> (__func__, lock);
}

int pthread_spin_trylock (pthread_spinlock_t* lock) noexcept
{
    return countAndForward<pthread_spin_trylock> (__func__, lock);
}

int sem_wait (sem_t* semaphore)
{
    return countAndForward<sem_wait> (__func__, semaphore);
}

int sem_trywait (sem_t* semaphore) noexcept
{
    return countAndForward<sem_trywait> (__func__, semaphore);
}

int sem_timedwait (sem_t* semaphore, const timespec* until)
{
    return countAndForward<sem_timedwait> (__func__, semaphore, until);
}

int sem_clockwait (sem_t* semaphore, clockid_t clock, const timespec* until)
{
    return countAndForward<sem_clockwait> (__func__, semaphore, clock, until);
}

// Counted once per wait call, though the wait gives up the mutex and takes it back.
int pthread_cond_wait (pthread_cond_t* condition, pthread_mutex_t* mutex)
{
    return countAndForward<pthread_cond_wait> (__func__, condition, mutex);
}

int pthread_cond_timedwait (pthread_cond_t* condition, pthread_mutex_t* mutex, const timespec* until)
{
    return countAndForward<pthread_cond_timedwait> (__func__, condition, mutex, until);
}

int pthread_cond_clockwait (pthread_cond_t* condition, pthread_mutex_t* mutex, clockid_t clock, const timespec* until)
{
    return countAndForward<pthread_cond_clockwait> (__func__, condition, mutex, clock, until);
}
}
#endif

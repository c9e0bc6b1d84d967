#include "AudioThreadCheck.h"

#include <atomic>
#include <thread>

#if defined(__linux__)
 #include <linux/filter.h>
 #include <linux/seccomp.h>
 #include <poll.h>
 #include <sys/ioctl.h>
 #include <sys/prctl.h>
 #include <sys/syscall.h>
 #include <sys/utsname.h>
 #include <unistd.h>

 #include <cstdio>
#endif

namespace kalvo::testing
{
namespace
{
constexpr int noListener = -1, listenerPending = -2;

#if defined(__linux__) && defined(SECCOMP_FILTER_FLAG_NEW_LISTENER)
// From Linux 5.8 on a listener hears that no thread is left to trap; before, serving would never end.
bool kernelTellsTheListenerTheEnd()
{
    utsname system {};
    int major = 0, minor = 0;
    return uname (&system) == 0 && std::sscanf (system.release, "%d.%d", &major, &minor) == 2
           && (major > 5 || (major == 5 && minor >= 8));
}

// From here on every system call of this thread waits for the returned listener to let it go on.
int trapSystemCalls()
{
    sock_filter notifyEveryCall = BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF);
    const sock_fprog program { 1, &notifyEveryCall };
    if (! kernelTellsTheListenerTheEnd() || prctl (PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return noListener;
    const auto listener = syscall (SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program);
    return listener >= 0 ? static_cast<int> (listener) : noListener;
}

// Lets each call of the trapped thread go on, counting those made while `counting` is set,
// until the thread has ended.
void serve (int listener, const std::atomic<bool>& counting, ForbiddenCalls& calls)
{
    for (;;)
    {
        pollfd waiting { listener, POLLIN, 0 };
        if (poll (&waiting, 1, -1) < 0)
            continue; // a signal came
        if ((waiting.revents & POLLIN) == 0)
            break; // hung up: no thread is left to trap
        seccomp_notif call {};
        if (ioctl (listener, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0)
            continue; // the call was interrupted; it comes again
        // The trapped thread waits inside the call, so the flag still reads as it was then.
        if (counting.load() && calls.systemCalls++ == 0)
            calls.firstSystemCall = call.data.nr;
        seccomp_notif_resp goOn {};
        goOn.id = call.id;
        goOn.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        ioctl (listener, SECCOMP_IOCTL_NOTIF_SEND, &goOn);
    }
    close (listener);
}
#else
int trapSystemCalls() { return noListener; }
void serve (int, const std::atomic<bool>&, ForbiddenCalls&) {}
#endif

struct CheckedRun
{
    ForbiddenCalls calls;
    bool systemCallsTrapped;
};

CheckedRun runChecked (const std::function<void()>& code)
{
    std::atomic<int> listener { listenerPending };
    std::atomic<bool> counting { false };
    ForbiddenCalls calls, systemCalls;
    std::thread audio ([&] {
        listener.store (trapSystemCalls());
        const ForbiddenCallCounter counter;
        counting.store (true);
        code();
        counting.store (false);
        calls = counter.getCalls();
    });
    // The trapped thread's next call waits for the listener, so it is handed over without one.
    auto trapped = listener.load();
    for (; trapped == listenerPending; trapped = listener.load())
        std::this_thread::yield();
    if (trapped != noListener)
        serve (trapped, counting, systemCalls);
    audio.join();
    calls.systemCalls = systemCalls.systemCalls;
    calls.firstSystemCall = systemCalls.firstSystemCall;
    return { calls, trapped != noListener };
}
}

ForbiddenCalls runAsAudioThread (const std::function<void()>& code)
{
    return runChecked (code).calls;
}

bool canTrapSystemCalls()
{
    static const bool trappable = runChecked ([] {}).systemCallsTrapped;
    return trappable;
}
}

#pragma once

#include "ForbiddenCallCounter.h"

#include <functional>

namespace kalvo::testing
{
/** Runs code on a thread of its own, as a host runs processBlock on its audio thread, and
    returns the calls it made there that the audio thread must never make: allocations and locks
    as ForbiddenCallCounter counts them, and every system call. Each system call waits until this
    thread has counted it and then goes on as asked, so the code behaves as it would on any
    thread; clock reads through the vDSO are no system calls. The code's thread serves this one
    check, since its trap cannot be lifted. Where system calls cannot be trapped
    (canTrapSystemCalls) they are not counted. Returns when the code has run. */
ForbiddenCalls runAsAudioThread (const std::function<void()>& code);

/** Whether runAsAudioThread() counts system calls here: where the kernel lets a thread hand its
    system calls to another (Linux 5.8 on; an emulator may refuse). */
bool canTrapSystemCalls();
}

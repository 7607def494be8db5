// The stop of a thread that was told to end from outside.
//
// A host thread cannot be killed, so TerminateThread (PlatformKernel) raises
// the thread's stop instead: from then on its Sleep and platform waits
// return at once, and the thread winds up by itself. A thread has a stop
// once something asks for it; the threads that nobody can terminate never
// need one.
#pragma once

#include <chrono>
#include <memory>

#include "platform/WinTypes.h"

namespace platform {

class ThreadStop;

// The calling thread's stop, made on the first call.
WINBASEAPI std::shared_ptr<ThreadStop> CurrentThreadStop();
// Raises `stop` and wakes its thread's Sleep; raising it again does nothing.
WINBASEAPI void RaiseThreadStop(ThreadStop& stop);
// True once the calling thread's stop has been raised.
WINBASEAPI bool IsCurrentThreadStopped();
// Blocks the calling thread for `limit` of host time (nanoseconds::max():
// without limit) or until its stop is raised; true when it was raised.
WINBASEAPI bool AwaitCurrentThreadStop(std::chrono::nanoseconds limit);

}  // namespace platform

// One worker thread of the controller: started suspended, resumed once its
// handle is kept, waited for, and terminated when the wait runs out.
//
// The thread object deletes itself (and closes its own handle) when its
// thread ends, so the slot keeps a duplicate of the handle: a wait or a
// termination never acts on a closed or reused handle. Start and Wait may
// come from different threads; the slot's lock covers the handle, and a
// start's wait for a thread that is ending.
//
// A thread that does not end in time is given up: it may still run the code
// of the module that compiles the slot in, and use the module's objects (the
// controller among them), so the module is pinned: from then on it is never
// unmapped and its objects stay for the life of the process.
#pragma once

#include <memory>
#include <mutex>

#include "credentialprovider/ThreadEnding.h"
#include "platform/WinTypes.h"

class CWinThread;

namespace zandrel {

class LogonAppController;

class ThreadSlot {
 public:
  // Makes the thread object; the thread takes its stop through `ending`.
  using MakeThread = CWinThread* (*)(LogonAppController& controller,
                                     std::shared_ptr<ThreadEnding> ending);
  // Clears the stop flag the slot's thread ends on.
  using ClearStop = void (LogonAppController::*)();

  ThreadSlot() = default;
  ~ThreadSlot();
  ThreadSlot(const ThreadSlot&) = delete;
  ThreadSlot& operator=(const ThreadSlot&) = delete;

  // Clears the thread's stop flag and starts a thread made by `make`, unless
  // the slot holds one that runs on. A held thread that has taken its stop
  // before the clear is waited for (as long as kThreadEndWaitMs of platform
  // time, then given up) and replaced, and so is one that has ended (after
  // an exception, or its own reasons): a start always leaves a thread
  // running. False when a running thread was kept.
  bool Start(MakeThread make, LogonAppController& controller, ClearStop clearStop);
  // Waits up to `milliseconds` for the held thread; when it has not ended
  // by then, terminates it with exit code 1. Either way waits for the
  // thread to leave its start routine, so that no code it runs is unloaded
  // under it, but at most kThreadEndWaitMs of platform time: past that the
  // thread is logged and given up. Empties the slot. Nothing held: returns
  // at once.
  void Wait(DWORD milliseconds);
  // Whether a thread is held, ended or not.
  bool Holds() const;
  // Whether a held thread still runs.
  bool Runs() const;
  // The kept handle, valid until the next Wait; null while nothing is held.
  HANDLE Handle() const;

  // The module's wait for the end of its threads, a terminated one's
  // winding up included.
  static constexpr DWORD kThreadEndWaitMs = 5000;

 private:
  mutable std::mutex lock_;
  HANDLE thread_ = nullptr;
  std::shared_ptr<ThreadEnding> ending_;
};

}  // namespace zandrel

// One worker thread of the controller: started suspended, resumed once its
// handle is kept, waited for, and terminated when the wait runs out.
//
// The thread object deletes itself (and closes its own handle) when its
// thread ends, so the slot keeps a duplicate of the handle: a wait or a
// termination never acts on a closed or reused handle. Start and Wait may
// come from different threads; the slot's lock covers the handle only, never
// a wait.
#pragma once

#include <mutex>

#include "platform/WinTypes.h"

class CWinThread;

namespace zandrel {

class LogonAppController;

class ThreadSlot {
 public:
  using MakeThread = CWinThread* (*)(LogonAppController& controller);

  ThreadSlot() = default;
  ~ThreadSlot();
  ThreadSlot(const ThreadSlot&) = delete;
  ThreadSlot& operator=(const ThreadSlot&) = delete;

  // Starts a thread made by `make` unless the slot holds one that still
  // runs. A held thread that has ended (after an exception, or its own
  // reasons) is let go first, so that a start always leaves a thread
  // running. False when a running thread was kept.
  bool Start(MakeThread make, LogonAppController& controller);
  // Waits up to `milliseconds` for the held thread; when it has not ended
  // by then, terminates it with exit code 1. Either way waits for the
  // thread to leave its start routine, so that no code it runs is unloaded
  // under it, but at most kThreadEndWaitMs of platform time: past that the
  // wait is logged and given up. Empties the slot. Nothing held: returns at
  // once.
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
};

}  // namespace zandrel

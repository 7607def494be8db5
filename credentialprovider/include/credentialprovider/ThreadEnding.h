// What a worker thread and its slot decide together: whether the thread has
// taken the stop asked of it and is ending. The thread takes its stop, and a
// start clears it, each under the same lock, so that a start never finds a
// thread that still runs but has already taken the stop it just cleared:
// either the thread sees the stop cleared and runs on, or the start sees it
// ending and puts another in its place.
#pragma once

#include <mutex>

namespace zandrel {

class ThreadEnding {
 public:
  // On the worker thread: whether it ends, which it does from the first
  // time `stopRequested` answers true.
  template <typename Condition>
  bool TakeStop(Condition stopRequested) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!ending_ && stopRequested()) ending_ = true;
    return ending_;
  }
  // On the worker thread, for an end of its own (an exception): `requestStop`
  // sets its stop flag, and the thread ends whatever a start does since.
  template <typename Request>
  void End(Request requestStop) {
    std::lock_guard<std::mutex> guard(lock_);
    requestStop();
    ending_ = true;
  }
  // On the starting thread: runs `clearStop` and answers whether the thread
  // had taken its stop before, and so ends although the stop is now clear.
  template <typename Clear>
  bool ClearStop(Clear clearStop) {
    std::lock_guard<std::mutex> guard(lock_);
    clearStop();
    return ending_;
  }

 private:
  std::mutex lock_;
  bool ending_ = false;
};

}  // namespace zandrel

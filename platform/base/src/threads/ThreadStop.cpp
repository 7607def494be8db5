/*
 * Gives each thread a stop flag that other threads can raise and its owner can poll or wait on.
 * The flag is created on its owner's first request and shared by pointer, so a holder can still
 * raise it after the thread has ended. Once raised, it stays raised.
 */
#include "platform/ThreadStop.h"

#include <condition_variable>
#include <mutex>

namespace platform {

class ThreadStop {
 public:
  void Raise() {
    std::lock_guard lock(mutex_);
    raised_ = true;
    changed_.notify_all();
  }

  bool Raised() {
    std::lock_guard lock(mutex_);
    return raised_;
  }

  bool Await(std::chrono::nanoseconds limit) {
    std::unique_lock lock(mutex_);
    const auto raised = [this] { return raised_; };
    // wait_for adds the limit to the clock's now, which overflows for the
    // longest limits; a day at a time stays in range.
    constexpr std::chrono::nanoseconds kDay = std::chrono::hours(24);
    while (limit > kDay) {
      if (changed_.wait_for(lock, kDay, raised)) return true;
      // The maximum means no limit and is never reduced, so that wait ends only when the stop is
      // raised.
      if (limit != std::chrono::nanoseconds::max()) limit -= kDay;
    }
    return changed_.wait_for(lock, limit, raised);
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool raised_ = false;
};

namespace {

thread_local std::shared_ptr<ThreadStop> currentStop;

}  // namespace

std::shared_ptr<ThreadStop> CurrentThreadStop() {
  if (currentStop == nullptr) currentStop = std::make_shared<ThreadStop>();
  return currentStop;
}

void RaiseThreadStop(ThreadStop& stop) { stop.Raise(); }

// Creates no stop: a thread that has none cannot have been stopped.
bool IsCurrentThreadStopped() { return currentStop != nullptr && currentStop->Raised(); }

bool AwaitCurrentThreadStop(std::chrono::nanoseconds limit) {
  return CurrentThreadStop()->Await(limit);
}

}  // namespace platform

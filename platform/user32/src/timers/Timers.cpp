// Timers on the platform clock, kept with the thread that set them and
// turned into WM_TIMER when the thread looks for a message.
#include <algorithm>

#include "core/WindowManager.h"
#include "platform/Clock.h"
#include "platform/WinError.h"

namespace {

using platform::user32::Fail;
using platform::user32::Timer;
using platform::user32::WindowManager;

// Ids of timers without a window, apart from those a caller picks.
UINT_PTR nextThreadTimerId = 0x7FFF0000;

}  // namespace

// Starts a timer in the calling thread's own queue, or restarts the one that already has this
// window and id with a new period, procedure and due time. A window must belong to the calling
// thread. Without a window the id passed in is ignored and replaced from the counter, which the
// lock guards.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  const auto queue = manager.CurrentQueue(lock);
  if (window != nullptr) {
    const platform::user32::Window* owner = manager.FindOrFail(window);
    if (owner == nullptr) return 0;
    if (owner->queue != queue) return Fail<UINT_PTR>(ERROR_INVALID_WINDOW_HANDLE, 0);
  } else {
    id = nextThreadTimerId++;
  }
  // Raises a short elapse to the minimum, so that a request for 0 ms does not make a timer that is
  // due again at once.
  const std::chrono::nanoseconds period =
      std::chrono::milliseconds(std::max(elapse, USER_TIMER_MINIMUM));
  const std::chrono::nanoseconds due = platform::ReadClock().monotonic + period;
  // Window and id together name a timer: the same id on two windows means two timers.
  const auto running =
      std::find_if(queue->timers.begin(), queue->timers.end(),
                   [&](const Timer& t) { return t.window == window && t.id == id; });
  if (running != queue->timers.end()) {
    *running = Timer{window, id, procedure, period, due};
  } else {
    queue->timers.push_back(Timer{window, id, procedure, period, due});
  }
  queue->wake.notify_all();
  return window != nullptr ? (id != 0 ? id : 1) : id;
}

// Searches the calling thread's queue only, so a timer that another thread set is not found and
// the call fails as for an unknown id.
BOOL KillTimer(HWND window, UINT_PTR id) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  if (window != nullptr && manager.FindOrFail(window) == nullptr) return FALSE;
  const auto queue = manager.CurrentQueue(lock);
  const std::size_t removed = std::erase_if(
      queue->timers, [&](const Timer& t) { return t.window == window && t.id == id; });
  return removed != 0 ? TRUE : Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
}

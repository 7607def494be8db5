// Taking the next message of the calling thread, in the order Windows gives
// them: sent messages are handled first, then come posted and input
// messages, then WM_QUIT, then WM_PAINT, then WM_TIMER.
#pragma once

#include "core/WindowManager.h"

namespace platform::user32 {

enum class Retrieved { kMessage, kQuit, kNothing };

struct MessageFilter {
  HWND window;
  UINT first;
  UINT last;

  bool Passes(UINT message) const {
    return (first == 0 && last == 0) || (message >= first && message <= last);
  }
};

// With the manager's lock held; handles the sent messages, which releases
// the lock around their procedures.
Retrieved TakeNextMessage(WindowManager::Lock& lock, ThreadQueue& queue,
                          const MessageFilter& filter, bool remove, MSG* message);

// The due time of the thread's next timer; nullopt when it has none.
std::optional<std::chrono::nanoseconds> NextTimerDue(const ThreadQueue& queue);

// A WM_TIMER of a timer of the thread that is due, when one passes the
// filter; with `remove` the timer starts its next period.
std::optional<MSG> TakeDueTimer(WindowManager& manager, ThreadQueue& queue,
                                const MessageFilter& filter, bool remove);

// A WM_PAINT for a visible window of the thread that needs painting.
std::optional<MSG> PaintMessage(WindowManager& manager, const ThreadQueue& queue,
                                const MessageFilter& filter);

}  // namespace platform::user32

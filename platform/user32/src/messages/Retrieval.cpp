/*
 * Decides what a thread's message loop gets next. TakeNextMessage lets sent messages run, then
 * asks the posted queue, the quit code, the update areas and the timers in turn, and returns at
 * the first that has something. Paint and timer messages are built on request from the windows'
 * update areas and the timers' due times, so they take no room in the posted queue. The state lies
 * in the ThreadQueue and the WindowManager and is used under the manager's lock.
 */
#include "messages/Retrieval.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/WinThreads.h"
#include "platform/WinTime.h"

namespace platform::user32 {

Retrieved TakeNextMessage(WindowManager::Lock& lock, ThreadQueue& queue,
                          const MessageFilter& filter, bool remove, MSG* message) {
  // This has to come before the search: it may release the lock, and a change to the queue
  // meanwhile would invalidate an iterator into it.
  HandleSentMessages(lock, queue);
  WindowManager& manager = WindowManager::Instance();
  // A terminated thread gets WM_QUIT with code 1 whatever the filter says and whatever is still
  // queued, and again on each further call.
  if (IsCurrentThreadTerminated()) {
    *message = MSG{nullptr, WM_QUIT, 1, 0, GetTickCount(), manager.cursor};
    return Retrieved::kQuit;
  }
  // The oldest match wins, and messages that fail the filter keep their place. One without a
  // window fails any window filter.
  const auto posted = std::find_if(queue.posted.begin(), queue.posted.end(), [&](const MSG& m) {
    return (filter.window == nullptr ||
            (m.hwnd != nullptr && PassesFilter(manager, filter.window, m.hwnd))) &&
           filter.Passes(m.message);
  });
  if (posted != queue.posted.end()) {
    *message = *posted;
    if (remove) queue.posted.erase(posted);
    return Retrieved::kMessage;
  }
  // The queue must be empty, not just without a match: a posted message that the filter hides
  // still holds the quit back. The filter itself does not apply to the quit.
  if (queue.quitCode && queue.posted.empty()) {
    *message = MSG{nullptr, WM_QUIT,        static_cast<WPARAM>(*queue.quitCode),
                   0,       GetTickCount(), manager.cursor};
    if (remove) queue.quitCode.reset();
    return Retrieved::kQuit;
  }
  if (auto paint = PaintMessage(manager, queue, filter)) {
    *message = *paint;
    // `remove` plays no part here: the same WM_PAINT comes back until the update area is emptied,
    // as BeginPaint does.
    return Retrieved::kMessage;
  }
  if (auto timer = TakeDueTimer(manager, queue, filter, remove)) {
    *message = *timer;
    return Retrieved::kMessage;
  }
  return Retrieved::kNothing;
}

// The time may already have passed; AwaitMessages allows for that.
std::optional<std::chrono::nanoseconds> NextTimerDue(const ThreadQueue& queue) {
  if (queue.timers.empty()) return std::nullopt;
  return std::min_element(queue.timers.begin(), queue.timers.end(),
                          [](const Timer& a, const Timer& b) { return a.due < b.due; })
      ->due;
}

std::optional<MSG> TakeDueTimer(WindowManager& manager, ThreadQueue& queue,
                                const MessageFilter& filter, bool remove) {
  const std::chrono::nanoseconds now = ReadClock().monotonic;
  auto due = queue.timers.end();
  for (auto timer = queue.timers.begin(); timer != queue.timers.end(); ++timer) {
    if (timer->due > now || !filter.Passes(timer->message) ||
        (filter.window != nullptr && !PassesFilter(manager, filter.window, timer->window))) {
      continue;
    }
    // The timer that has waited longest goes first: at time 100, one due at 70 beats one due at
    // 90. Of two due at the same time the earlier in the list wins.
    if (due == queue.timers.end() || timer->due < due->due) due = timer;
  }
  if (due == queue.timers.end()) return std::nullopt;
  // A hover entry fires once: it is erased where a timer would get a new due time. Its position is
  // the cursor's in client coordinates, so a cursor at (110, 70) over a client origin of (100, 50)
  // gives (10, 20).
  if (due->message == WM_MOUSEHOVER) {
    POINT inClient = manager.cursor;
    if (const Window* window = manager.Find(due->window)) {
      const POINT origin = ClientOrigin(manager, *window);
      inClient = POINT{inClient.x - origin.x, inClient.y - origin.y};
    }
    const MSG hover{due->window,    WM_MOUSEHOVER, 0, MAKELPARAM(inClient.x, inClient.y),
                    GetTickCount(), manager.cursor};
    if (remove) queue.timers.erase(due);
    return hover;
  }
  // The next tick is a period after this one is taken: a timer never has
  // more than one WM_TIMER waiting, however late its thread comes.
  if (remove) due->due = now + due->period;
  return MSG{due->window,    WM_TIMER,      due->id, reinterpret_cast<LPARAM>(due->procedure),
             GetTickCount(), manager.cursor};
}

std::optional<MSG> PaintMessage(WindowManager& manager, const ThreadQueue& queue,
                                const MessageFilter& filter) {
  if (!filter.Passes(WM_PAINT)) return std::nullopt;
  for (HWND handle : manager.WindowsOf(queue)) {
    // Parents before their children, as their pictures lie underneath.
    std::vector<HWND> pending{handle};
    while (!pending.empty()) {
      const Window* window = manager.Find(pending.front());
      pending.erase(pending.begin());
      // The children of a hidden window are never added, so its whole subtree is passed over.
      if (window == nullptr || (window->style & WS_VISIBLE) == 0) continue;
      if (window->update && PassesFilter(manager, filter.window, window->handle)) {
        return MSG{window->handle, WM_PAINT, 0, 0, GetTickCount(), manager.cursor};
      }
      // Adding at the back and taking from the front visits the tree level by level, siblings in
      // the reverse of their list order.
      pending.insert(pending.end(), window->children.rbegin(), window->children.rend());
    }
  }
  return std::nullopt;
}

}  // namespace platform::user32

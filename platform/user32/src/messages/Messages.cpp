// Sending, posting and taking messages.
#include <algorithm>

#include "messages/Retrieval.h"
#include "platform/Clock.h"
#include "platform/WinError.h"
#include "platform/WinThread.h"
#include "platform/WinThreads.h"
#include "platform/WinTime.h"
#include "platform/WinUserControls.h"

namespace {

using platform::user32::Fail;
using platform::user32::MessageFilter;
using platform::user32::Retrieved;
using platform::user32::SentMessage;
using platform::user32::ThreadQueue;
using platform::user32::Window;
using platform::user32::WindowManager;
using std::chrono::nanoseconds;

// As many posted messages as Windows lets wait for one thread: a thread that
// never reads its queue cannot make the process grow without bound.
constexpr std::size_t kQueueLimit = 10'000;
// Host time between looks at whether a thread that is waited on was
// terminated, which nothing announces to the waiter.
constexpr std::chrono::milliseconds kTerminationPoll(10);

// Runs under the manager's lock, which its callers hold, so the size check and the push are one
// step. With 9,999 messages waiting another one goes in; with 10,000 it is refused and the queue
// stays as it was.
BOOL Post(ThreadQueue& queue, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (queue.posted.size() >= kQueueLimit) return Fail<BOOL>(ERROR_NOT_ENOUGH_QUOTA, FALSE);
  queue.posted.push_back(
      MSG{window, message, wParam, lParam, GetTickCount(), WindowManager::Instance().cursor});
  // The owner may be asleep in AwaitMessages on this condition; without the call it would notice
  // the message only when its wait runs out.
  queue.wake.notify_all();
  return TRUE;
}

// Nothing wakes a sender when the target thread is terminated, so SendAcross asks this before it
// queues the message and again on each round of its wait.
bool Answers(const ThreadQueue& queue) {
  return !queue.ended && !platform::IsThreadTerminated(queue.threadId);
}

// The message is shared between the target's queue and this frame, and the sender sleeps on its
// own queue's `wake`, to which `senderWake` points. A target that can no longer answer gives 0,
// which the caller cannot tell from a procedure that returned 0.
LRESULT SendAcross(WindowManager::Lock& lock, const std::shared_ptr<ThreadQueue>& target,
                   ThreadQueue& own, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Answers(*target)) return 0;
  const auto sent = std::make_shared<SentMessage>(SentMessage{window, message, wParam, lParam});
  sent->senderWake = &own.wake;
  target->sent.push_back(sent);
  target->wake.notify_all();
  while (!sent->answered) {
    // Messages sent to this thread meanwhile are handled, so that two
    // threads sending to each other never wait for each other.
    platform::user32::HandleSentMessages(lock, own);
    // Handling sent messages lets go of the lock, so the answer may have come in meanwhile.
    // Without this test the thread would sleep although it has its result, or drop the result if
    // the target ended right after answering.
    if (sent->answered) break;
    if (!Answers(*target)) {
      // Nobody waits for the answer any more, so the message must not stay behind in the target's
      // queue.
      std::erase(target->sent, sent);
      return 0;
    }
    // The wait releases the lock, which the target needs to take the message and answer it.
    own.wake.wait_for(lock, kTerminationPoll);
  }
  return sent->result;
}

// Waits in the message loop until something may have arrived. On the virtual
// clock, a thread with nothing to do but a timer that is due later moves the
// clock to it.
void AwaitMessages(WindowManager::Lock& lock, ThreadQueue& queue) {
  WindowManager& manager = WindowManager::Instance();
  // The wait is bounded even without a timer. On a clock that is not virtual, a timer 3 ms of host
  // time away shortens it to 3 ms, while one 50 ms away leaves it at 10 ms.
  nanoseconds limit = kTerminationPoll;
  if (const auto due = platform::user32::NextTimerDue(queue)) {
    const nanoseconds left = *due - platform::ReadClock().monotonic;
    if (platform::CurrentClockMode() == platform::ClockMode::Virtual) {
      if (manager.idleClockAdvance && left > nanoseconds::zero()) {
        // The clock is moved without the lock, so messages may arrive meanwhile. The return
        // without a wait makes GetMessageW look again at once, at those and at the timer that is
        // now due.
        lock.unlock();
        platform::AdvanceClock(left);
        lock.lock();
        return;
      }
    } else {
      // An overdue timer has a negative time left; it is raised to zero so that the wait ends at
      // once.
      limit =
          std::min<nanoseconds>(limit, platform::HostTimeFor(std::max(left, nanoseconds::zero())));
    }
  }
  queue.wake.wait_for(lock, limit);
}

// A null window means no restriction by window and is valid; another handle must name a known
// window.
bool ValidFilter(WindowManager& manager, HWND window) {
  return window == nullptr || manager.FindOrFail(window) != nullptr;
}

}  // namespace

// A window of the calling thread has its procedure called directly, past the queue. For a window
// of another thread the message goes through SendAcross, and the caller blocks until it is
// answered or the target is gone.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  Window* target = manager.FindOrFail(window);
  if (target == nullptr) return 0;
  const auto own = manager.CurrentQueue(lock);
  if (target->queue == own) {
    // Read under the lock, because `target` is not to be touched after the unlock. The procedure
    // runs without the lock, so it can itself call the functions here that take it.
    const WNDPROC procedure = target->procedure;
    lock.unlock();
    return procedure(window, message, wParam, lParam);
  }
  // This copy keeps the queue alive while SendAcross lets go of the lock, during which the window
  // may be destroyed.
  const auto targetQueue = target->queue;
  return SendAcross(lock, targetQueue, *own, window, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  // Without a window the message goes to the calling thread's own queue. DispatchMessageW drops
  // such a message unless it is a WM_TIMER with a procedure, so the loop has to handle it itself.
  if (window == nullptr) return Post(*manager.CurrentQueue(lock), nullptr, message, wParam, lParam);
  Window* target = manager.FindOrFail(window);
  if (target == nullptr) return FALSE;
  return Post(*target->queue, window, message, wParam, lParam);
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  // A thread that posts to itself takes its current queue, and so avoids the lookup that can fail
  // with ERROR_INVALID_THREAD_ID.
  if (threadId == GetCurrentThreadId())
    return Post(*manager.CurrentQueue(lock), nullptr, message, wParam, lParam);
  const auto queue = manager.QueueOf(threadId);
  if (queue == nullptr) return Fail<BOOL>(ERROR_INVALID_THREAD_ID, FALSE);
  return Post(*queue, nullptr, message, wParam, lParam);
}

// The exit code is a field of the queue and not a posted message: it does not count towards the
// queue limit, and TakeNextMessage holds it back until no posted message is left. A second call
// before then replaces the code.
void PostQuitMessage(int exitCode) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  const auto queue = manager.CurrentQueue(lock);
  queue->quitCode = exitCode;
  queue->wake.notify_all();
}

// Returns -1 for a null `message` or an unknown window, which a loop that tests only for nonzero
// takes for a message.
BOOL GetMessageW(MSG* message, HWND window, UINT first, UINT last) {
  if (message == nullptr) return Fail<BOOL>(ERROR_INVALID_PARAMETER, -1);
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  if (!ValidFilter(manager, window)) return -1;
  const auto queue = manager.CurrentQueue(lock);
  for (;;) {
    switch (platform::user32::TakeNextMessage(lock, *queue, MessageFilter{window, first, last},
                                              true, message)) {
      // A WM_QUIT that was posted ends the loop as PostQuitMessage's does.
      case Retrieved::kMessage:
        return message->message != WM_QUIT;
      case Retrieved::kQuit:
        return FALSE;
      case Retrieved::kNothing:
        AwaitMessages(lock, *queue);
        // This leaves only the switch. The loop then searches again, since the end of a wait does
        // not prove that a message passes the filter.
        break;
    }
  }
}

// Does not wait for a message to arrive, but still handles sent ones. WM_QUIT counts as a message
// here and gives TRUE, where GetMessageW gives FALSE.
BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
  if (message == nullptr) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  if (!ValidFilter(manager, window)) return FALSE;
  const auto queue = manager.CurrentQueue(lock);
  const Retrieved taken = platform::user32::TakeNextMessage(
      lock, *queue, MessageFilter{window, first, last}, (remove & PM_REMOVE) != 0, message);
  return taken == Retrieved::kNothing ? FALSE : TRUE;
}

// Digits, space and letters have key codes equal to their ASCII codes. Letters come out in lower
// case: key 0x41 gives 0x41 - 0x41 + 0x61 = 0x61, an 'a'. The WM_CHAR is posted, so it comes after
// the messages already waiting.
BOOL TranslateMessage(const MSG* message) {
  if (message == nullptr || message->message != WM_KEYDOWN) return FALSE;
  const auto key = static_cast<UINT>(message->wParam);
  wchar_t typed = 0;
  if ((key >= '0' && key <= '9') || key == ' ') typed = static_cast<wchar_t>(key);
  if (key >= 'A' && key <= 'Z') typed = static_cast<wchar_t>(key - 'A' + 'a');
  if (key == VK_RETURN) typed = L'\r';
  if (key == VK_ESCAPE) typed = 0x1B;
  if (key == VK_TAB) typed = L'\t';
  if (key == VK_BACK) typed = L'\b';
  if (typed == 0) return FALSE;
  return PostMessageW(message->hwnd, WM_CHAR, static_cast<WPARAM>(typed), message->lParam);
}

LRESULT DispatchMessageW(const MSG* message) {
  if (message == nullptr) return 0;
  // TakeDueTimer puts the timer's procedure into lParam. This test has to come before the one for
  // a null window, as a timer with a procedure may have no window.
  if (message->message == WM_TIMER && message->lParam != 0) {
    reinterpret_cast<TIMERPROC>(message->lParam)(message->hwnd, WM_TIMER, message->wParam,
                                                 GetTickCount());
    return 0;
  }
  if (message->hwnd == nullptr) return 0;
  return platform::user32::CallProcedure(message->hwnd, message->message, message->wParam,
                                         message->lParam);
}

namespace platform {

// AwaitMessages reads the flag under the same lock, and only on the virtual clock; without it a
// waiting thread leaves that clock alone.
void SetIdleClockAdvance(bool advance) {
  WindowManager::Lock lock(WindowManager::Instance().Mutex());
  WindowManager::Instance().idleClockAdvance = advance;
}

}  // namespace platform

// Events from the filters wait in a queue until the application takes
// them. Nothing is posted to the notify window (the window layer is above
// this one); its settings are kept.
#include "platform/Clock.h"
#include "src/graph/FilterGraph.h"

namespace platform::dshow {

HRESULT FilterGraph::Notify(LONG code, LONG_PTR first, LONG_PTR second) {
  {
    // The inner block releases the lock before the wake-up, so a woken waiter does not run
    // straight into a mutex that is still held.
    std::lock_guard guard(eventLock_);
    events_.push_back({code, first, second});
  }
  // GetEvent and WaitForCompletion wait here on different conditions; waking a single thread could
  // pick one whose condition still fails and leave the other asleep.
  eventArrived_.notify_all();
  return S_OK;
}

HRESULT FilterGraph::GetEventHandle(OAEVENT* event) {
  if (event == nullptr) return E_POINTER;
  *event = 0;
  return E_NOTIMPL;
}

HRESULT FilterGraph::GetEvent(LONG* code, LONG_PTR* first, LONG_PTR* second, LONG milliseconds) {
  if (code == nullptr || first == nullptr || second == nullptr) return E_POINTER;
  std::unique_lock guard(eventLock_);
  const auto present = [&] { return !events_.empty(); };
  // INFINITE arrives here as -1 in a LONG, so any negative timeout waits without limit. An event
  // already queued is returned without waiting.
  if (milliseconds < 0) {
    eventArrived_.wait(guard, present);
  } else if (!eventArrived_.wait_for(
                 guard, platform::HostTimeFor(std::chrono::milliseconds(milliseconds)), present)) {
    return E_ABORT;
  }
  // Copied out first, because pop_front destroys the element.
  const Event event = events_.front();
  events_.pop_front();
  *code = event.code;
  *first = event.first;
  *second = event.second;
  return S_OK;
}

HRESULT FilterGraph::WaitForCompletion(LONG milliseconds, LONG* code) {
  if (code == nullptr) return E_POINTER;
  *code = 0;
  std::unique_lock guard(eventLock_);
  // The queue is searched, not drained: the ending event stays for GetEvent, and a second call
  // finds it again at once. The oldest match wins, so EC_COMPLETE queued before EC_ERRORABORT
  // reports EC_COMPLETE. On a timeout the code stays 0.
  const auto ended = [&] {
    for (const Event& event : events_) {
      if (event.code == EC_COMPLETE || event.code == EC_ERRORABORT || event.code == EC_DEVICE_LOST) {
        *code = event.code;
        return true;
      }
    }
    return false;
  };
  if (milliseconds < 0) {
    eventArrived_.wait(guard, ended);
    return S_OK;
  }
  return eventArrived_.wait_for(guard, platform::HostTimeFor(std::chrono::milliseconds(milliseconds)),
                                ended)
             ? S_OK
             : E_ABORT;
}

HRESULT FilterGraph::CancelDefaultHandling(LONG code) {
  std::lock_guard guard(eventLock_);
  cancelled_.insert(code);
  return S_OK;
}

HRESULT FilterGraph::RestoreDefaultHandling(LONG code) {
  std::lock_guard guard(eventLock_);
  // Restoring a code that was not cancelled changes nothing and still succeeds.
  cancelled_.erase(code);
  return S_OK;
}

HRESULT FilterGraph::SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instance) {
  // One lock covers the three assignments, so they change together for other holders of
  // eventLock_.
  std::lock_guard guard(eventLock_);
  notifyWindow_ = window;
  notifyMessage_ = message;
  notifyInstance_ = instance;
  return S_OK;
}

HRESULT FilterGraph::SetNotifyFlags(LONG flags) {
  std::lock_guard guard(eventLock_);
  notifyFlags_ = flags;
  return S_OK;
}

HRESULT FilterGraph::GetNotifyFlags(LONG* flags) {
  if (flags == nullptr) return E_POINTER;
  std::lock_guard guard(eventLock_);
  *flags = notifyFlags_;
  return S_OK;
}

}  // namespace platform::dshow

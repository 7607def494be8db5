/*
 * Follows msgina's dialogs through the recorder's single dialog observer, adding each one to a
 * list as it gets WM_INITDIALOG. The dialogs' thread fills the list and the person's thread reads
 * it, so mutex_ guards both sides. RunWith joins the two: the sequence stays on the calling thread
 * and the person acts on a new one.
 */
#include "winlogonscreen/MsginaDialogWatch.h"

#include <atomic>
#include <thread>
#include <utility>

#include "logonuihost/ModuleWindows.h"
#include "platform/WinTime.h"

namespace winlogonscreen {

MsginaDialogWatch::MsginaDialogWatch(hosts::DialogObserver also) {
  hosts::DispatchRecorder::Instance().SetDialogObserver(
      [this, also = std::move(also)](HWND dialog, WORD number, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
        if (message == WM_INITDIALOG) {
          std::lock_guard<std::mutex> guard(mutex_);
          shown_.push_back({dialog, number, GetTickCount()});
        }
        // Called once the guard is gone, so that it may itself ask the watch for its dialogs.
        if (also) also(dialog, number, message, wParam, lParam);
      });
}

MsginaDialogWatch::~MsginaDialogWatch() {
  hosts::DispatchRecorder::Instance().SetDialogObserver({});
}

std::vector<MsginaDialogWatch::Shown> MsginaDialogWatch::Dialogs() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return shown_;
}

HWND MsginaDialogWatch::LastDialog() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return shown_.empty() ? nullptr : shown_.back().dialog;
}

HWND MsginaDialogWatch::AwaitDialog(std::size_t n, std::chrono::milliseconds limit) const {
  HWND found = nullptr;
  logonuihost::AwaitInHostTime(
      [&] {
        std::lock_guard<std::mutex> guard(mutex_);
        if (shown_.size() > n) found = shown_[n].dialog;
        return found != nullptr;
      },
      limit);
  return found;
}

int MsginaDialogWatch::RunWith(const std::function<int()>& sequence,
                               const std::function<void()>& person) {
  std::atomic<bool> ended{false};
  std::thread acting([&] {
    person();
    // The dialog runs modally inside the sequence: until it ends, the
    // sequence cannot return.
    while (!ended) {
      // IsWindow passes over a dialog that has closed; one opened later is met on a following
      // turn.
      if (const HWND last = LastDialog(); last != nullptr && IsWindow(last)) {
        PostMessageW(last, WM_COMMAND, IDCANCEL, 0);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  const int action = sequence();
  // Set only once the sequence has returned. Without it the loop would not end and join would wait
  // forever.
  ended = true;
  acting.join();
  return action;
}

}  // namespace winlogonscreen

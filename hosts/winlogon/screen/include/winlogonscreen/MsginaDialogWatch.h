// msgina's dialogs as a person at the screen meets them. Winlogon's thread
// runs the dialogs modally inside a secure attention sequence while the
// person acts on a thread of their own; the watch keeps each dialog the
// dialogs' thread initialised, for the person to find.
//
// The recording dispatch table has one dialog observer per process, so one
// watch at a time.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/WinUser.h"
#include "hosts/DispatchRecorder.h"

namespace winlogonscreen {

class MsginaDialogWatch {
 public:
  struct Shown {
    HWND dialog;
    WORD templateNumber;
    // GetTickCount when the dialog was initialised.
    DWORD at;
  };

  // `also` sees every message of the dialogs after the watch, on the
  // dialogs' thread; empty for none.
  explicit MsginaDialogWatch(hosts::DialogObserver also = {});
  ~MsginaDialogWatch();
  MsginaDialogWatch(const MsginaDialogWatch&) = delete;
  MsginaDialogWatch& operator=(const MsginaDialogWatch&) = delete;

  // The dialogs shown so far, in order.
  std::vector<Shown> Dialogs() const;
  // The n-th dialog (from 0), once it is shown; null when it was not within
  // `limit` of host time.
  HWND AwaitDialog(std::size_t n, std::chrono::milliseconds limit) const;

  // Runs a secure attention sequence with msgina's dialogs on this thread
  // while `person` acts on another; whatever dialog the person leaves open
  // is cancelled, so that the sequence returns. The action it answered.
  int RunWith(const std::function<int()>& sequence, const std::function<void()>& person);

 private:
  // The dialog shown last; null before the first.
  HWND LastDialog() const;

  mutable std::mutex mutex_;
  std::vector<Shown> shown_;
};

}  // namespace winlogonscreen

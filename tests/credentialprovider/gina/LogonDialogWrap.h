// msgina's logon dialog as a person at the screen meets it, with the XP wrap
// window of the module over it. Winlogon's thread (the test's) runs the
// dialog inside the secure attention sequence while the person acts on a
// thread of their own; what the dialog's thread sees of each dialog (when
// it was shown, its timer's ticks) is kept for the person to check.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "credentialprovider/control/ThreadWindows.h"
#include "credentialprovider/gina/GinaHost.h"
#include "credentialprovider/module/ModuleDialogs.h"
#include "platform/WinTime.h"
#include "platform/WinUser.h"
#include "platform/hosts/DispatchRecorder.h"

namespace ginatest {

inline constexpr WORD kLogonTemplate = 1500;
inline constexpr WORD kWrapTemplate = 237;
inline constexpr WORD kTileTemplate = 103;
inline constexpr int kUserNameField = 1502;
inline constexpr int kDropDownButton = 1029;
inline constexpr int kAccountList = 1074;
// The logon dialog's timer of the module.
inline constexpr UINT_PTR kLogonDialogTimer = 0x8413;
// Asks the dialog's own thread to move the dialog by (40, 30), as a person
// dragging it would.
inline constexpr UINT kMoveDialog = WM_APP + 60;

inline RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

inline bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The module's window made from the template, shown or hidden; null when
// there is none.
inline HWND ModuleWindow(WORD templateNumber) {
  struct Search {
    const platform::DialogTemplate* made;
    HWND found = nullptr;
  } search{cptest::ModuleDialog(templateNumber)};
  if (search.made == nullptr) return nullptr;
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& into = *reinterpret_cast<Search*>(param);
        if (platform::TemplateOfDialog(window) != into.made) return TRUE;
        into.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class LogonDialogWatch {
 public:
  struct Tick {
    HWND dialog;
    DWORD at;
    // The wrap window right after the module handled the tick.
    HWND wrap;
    bool wrapVisible;
  };
  struct Shown {
    HWND dialog;
    DWORD at;
  };

  LogonDialogWatch() {
    platform::hosts::DispatchRecorder::Instance().SetDialogObserver(
        [this](HWND dialog, WORD number, UINT message, WPARAM wParam, LPARAM) {
          if (number == kLogonTemplate) Observe(dialog, message, wParam);
        });
  }
  ~LogonDialogWatch() { platform::hosts::DispatchRecorder::Instance().SetDialogObserver({}); }

  // The logon dialogs shown so far, in order.
  std::vector<Shown> Dialogs() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return shown_;
  }
  // The timer's ticks on `dialog`.
  std::vector<Tick> TicksOf(HWND dialog) const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<Tick> ticks;
    for (const Tick& tick : ticks_) {
      if (tick.dialog == dialog) ticks.push_back(tick);
    }
    return ticks;
  }
  // The n-th logon dialog (from 0), once it is shown; null after ten seconds.
  HWND AwaitDialog(std::size_t n) const {
    HWND found = nullptr;
    cptest::Eventually([&] {
      const std::vector<Shown> shown = Dialogs();
      if (shown.size() > n) found = shown[n].dialog;
      return found != nullptr;
    });
    return found;
  }

  // Runs Ctrl+Alt+Del with msgina's dialogs on this thread while `person`
  // acts on another; whatever logon dialog the person leaves open is
  // cancelled, so that the sequence returns. The action it answered.
  int LoggedOutSasWith(platform::hosts::WinlogonHost& host, const std::function<void()>& person) {
    std::atomic<bool> ended{false};
    std::thread acting([&] {
      person();
      while (!ended) {
        const std::vector<Shown> shown = Dialogs();
        if (!shown.empty() && IsWindow(shown.back().dialog)) {
          PostMessageW(shown.back().dialog, WM_COMMAND, IDCANCEL, 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    HANDLE token = nullptr;
    const int action = host.LoggedOutSas(&token);
    ended = true;
    acting.join();
    return action;
  }

 private:
  void Observe(HWND dialog, UINT message, WPARAM wParam) {
    if (message == WM_INITDIALOG) {
      std::lock_guard<std::mutex> guard(mutex_);
      shown_.push_back({dialog, GetTickCount()});
    } else if (message == WM_TIMER && wParam == kLogonDialogTimer) {
      const HWND wrap = ModuleWindow(kWrapTemplate);
      const bool visible = wrap != nullptr && IsWindowVisible(wrap);
      std::lock_guard<std::mutex> guard(mutex_);
      ticks_.push_back({dialog, GetTickCount(), wrap, visible});
    } else if (message == kMoveDialog) {
      const RECT at = WindowRect(dialog);
      SetWindowPos(dialog, nullptr, at.left + 40, at.top + 30, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }

  mutable std::mutex mutex_;
  std::vector<Shown> shown_;
  std::vector<Tick> ticks_;
};

}  // namespace ginatest

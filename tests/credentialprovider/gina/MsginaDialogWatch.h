// msgina's dialogs as a person at the screen meets them, with the module's
// windows beside and over them. Winlogon's thread (the test's) runs the
// dialogs inside a secure attention sequence while the person acts on a
// thread of their own; what the dialogs' thread sees of each dialog (when
// it was shown, the logon dialog timer's ticks) is kept for the person to
// check.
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
inline constexpr WORD kUnlockTemplate = 1950;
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

// The module's window made from the template, once it shows; null after
// ten seconds.
inline HWND AwaitShownModuleWindow(WORD templateNumber) {
  HWND shown = nullptr;
  cptest::Eventually([&] {
    shown = ModuleWindow(templateNumber);
    return shown != nullptr && IsWindowVisible(shown);
  });
  return shown != nullptr && IsWindowVisible(shown) ? shown : nullptr;
}

// The wrap window, once it lies shown over `dialog`; null after ten seconds.
inline HWND AwaitWrapOver(HWND dialog) {
  HWND wrap = nullptr;
  cptest::Eventually([&] {
    wrap = ModuleWindow(kWrapTemplate);
    return wrap != nullptr && IsWindowVisible(wrap) &&
           SameRect(WindowRect(wrap), WindowRect(dialog));
  });
  return wrap != nullptr && IsWindowVisible(wrap) ? wrap : nullptr;
}

class MsginaDialogWatch {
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
    WORD templateNumber;
    DWORD at;
  };

  MsginaDialogWatch() {
    platform::hosts::DispatchRecorder::Instance().SetDialogObserver(
        [this](HWND dialog, WORD number, UINT message, WPARAM wParam, LPARAM) {
          Observe(dialog, number, message, wParam);
        });
  }
  ~MsginaDialogWatch() { platform::hosts::DispatchRecorder::Instance().SetDialogObserver({}); }

  // The dialogs shown so far, in order.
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
  // The n-th dialog (from 0), once it is shown; null after ten seconds.
  HWND AwaitDialog(std::size_t n) const {
    HWND found = nullptr;
    cptest::Eventually([&] {
      const std::vector<Shown> shown = Dialogs();
      if (shown.size() > n) found = shown[n].dialog;
      return found != nullptr;
    });
    return found;
  }

  // Runs a secure attention sequence with msgina's dialogs on this thread
  // while `person` acts on another; whatever dialog the person leaves open
  // is cancelled, so that the sequence returns. The action it answered.
  int RunWith(const std::function<int()>& sequence, const std::function<void()>& person) {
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
    const int action = sequence();
    ended = true;
    acting.join();
    return action;
  }

 private:
  void Observe(HWND dialog, WORD number, UINT message, WPARAM wParam) {
    if (message == WM_INITDIALOG) {
      std::lock_guard<std::mutex> guard(mutex_);
      shown_.push_back({dialog, number, GetTickCount()});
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

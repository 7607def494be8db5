// msgina's dialogs as the tests check them: the person's steps come from the
// Winlogon screen library; the test's watch also keeps the module's logon
// dialog timer's ticks and moves a dialog on request, as a person dragging
// it would.
#pragma once

#include <chrono>
#include <mutex>
#include <vector>

#include "credentialprovider/module/ModuleDialogs.h"
#include "logonuihost/ModuleWindows.h"
#include "platform/WinTime.h"
#include "platform/WinUser.h"
#include "winlogonscreen/MsginaDialogWatch.h"
#include "winlogonscreen/WindowOver.h"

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
// How long another thread may take to show what a test waits for.
inline constexpr std::chrono::seconds kPatience{10};

using winlogonscreen::SameRect;
using winlogonscreen::WindowRect;

inline HMODULE Module() { return GetModuleHandleW(L"GlimraCredentialProvider"); }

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
  return logonuihost::AwaitModuleDialog(Module(), templateNumber, kPatience);
}

// The wrap window, once it lies shown over `dialog`; null after ten seconds.
inline HWND AwaitWrapOver(HWND dialog) {
  return winlogonscreen::AwaitWindowOver(Module(), kWrapTemplate, dialog, kPatience);
}

class MsginaDialogWatch : public winlogonscreen::MsginaDialogWatch {
 public:
  struct Tick {
    HWND dialog;
    DWORD at;
    // The wrap window right after the module handled the tick.
    HWND wrap;
    bool wrapVisible;
  };

  MsginaDialogWatch()
      : winlogonscreen::MsginaDialogWatch(
            [this](HWND dialog, WORD, UINT message, WPARAM wParam, LPARAM) {
              Observe(dialog, message, wParam);
            }) {}

  // The timer's ticks on `dialog`.
  std::vector<Tick> TicksOf(HWND dialog) const {
    std::lock_guard<std::mutex> guard(ticksMutex_);
    std::vector<Tick> ticks;
    for (const Tick& tick : ticks_) {
      if (tick.dialog == dialog) ticks.push_back(tick);
    }
    return ticks;
  }
  // The n-th dialog (from 0), once it is shown; null after ten seconds.
  HWND AwaitDialog(std::size_t n) const {
    return winlogonscreen::MsginaDialogWatch::AwaitDialog(n, kPatience);
  }

 private:
  void Observe(HWND dialog, UINT message, WPARAM wParam) {
    if (message == WM_TIMER && wParam == kLogonDialogTimer) {
      const HWND wrap = ModuleWindow(kWrapTemplate);
      const bool visible = wrap != nullptr && IsWindowVisible(wrap);
      std::lock_guard<std::mutex> guard(ticksMutex_);
      ticks_.push_back({dialog, GetTickCount(), wrap, visible});
    } else if (message == kMoveDialog) {
      const RECT at = WindowRect(dialog);
      SetWindowPos(dialog, nullptr, at.left + 40, at.top + 30, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }

  mutable std::mutex ticksMutex_;
  std::vector<Tick> ticks_;
};

}  // namespace ginatest

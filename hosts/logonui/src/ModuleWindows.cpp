/*
 * Finds and drives a dialog that a module shows on another thread, using window enumeration and
 * the mouse. A caller gets the dialog from AwaitModuleDialog, makes a tile's button appear with
 * HoverTile and then presses it with ClickWindow. The waits share one polling loop, so the
 * dialog's thread needs to signal nothing.
 */
#include "logonuihost/ModuleWindows.h"

#include <thread>

#include "platform/WinResources.h"
#include "platform/WinThread.h"

namespace logonuihost {

namespace {

// The window `found` gives within `limit`, or null.
template <typename Search>
HWND Await(Search found, std::chrono::milliseconds limit) {
  HWND window = nullptr;
  // Each poll overwrites `window`, so a time-out leaves the null of the last search.
  AwaitInHostTime([&] { return (window = found()) != nullptr; }, limit);
  return window;
}

const platform::DialogTemplate* ModuleDialog(HMODULE module, WORD number) {
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(number), RT_DIALOG);
  if (found == nullptr) return nullptr;
  return static_cast<const platform::DialogTemplate*>(LockResource(LoadResource(module, found)));
}

// The match is by the template's address, not its contents, so `made` must point into the loaded
// module's own resource. The calling thread's windows and hidden ones are passed over.
HWND OtherThreadsWindowOf(const platform::DialogTemplate* made) {
  struct Search {
    const platform::DialogTemplate* made;
    DWORD self;
    HWND found;
  } search{made, GetCurrentThreadId(), nullptr};
  EnumWindows(
      [](HWND window, LPARAM state) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(state);
        if (GetWindowThreadProcessId(window, nullptr) == s.self || !IsWindowVisible(window) ||
            platform::TemplateOfDialog(window) != s.made)
          return TRUE;
        // Returning FALSE ends the enumeration at the first match.
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND ChildById(HWND parent, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM state) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(state);
        if (GetDlgCtrlID(window) != s.id) return TRUE;
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

POINT OnScreen(HWND window, POINT point) {
  ClientToScreen(window, &point);
  return point;
}

}  // namespace

bool AwaitInHostTime(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Tested before the clock, so a limit of 0 still gets one test, and a condition met during the
    // last sleep still counts.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

HWND AwaitModuleDialog(HMODULE module, WORD number, std::chrono::milliseconds limit) {
  const platform::DialogTemplate* made = ModuleDialog(module, number);
  // A template the module lacks gives null at once, without using up the limit.
  if (made == nullptr) return nullptr;
  return Await([made] { return OtherThreadsWindowOf(made); }, limit);
}

HWND HoverTile(HWND tile, POINT hover, int buttonId, std::chrono::milliseconds limit) {
  platform::MoveCursor(OnScreen(tile, hover));
  return Await(
      [&]() -> HWND {
        const HWND child = ChildById(tile, buttonId);
        // The button may exist while still hidden; it counts only once it is visible.
        return child != nullptr && IsWindowVisible(child) ? child : nullptr;
      },
      limit);
}

void ClickWindow(HWND window) {
  // A point well inside, wherever the page lays the window out.
  platform::MoveCursor(OnScreen(window, POINT{5, 5}));
  // These calls take no position, so the cursor must already be over the window.
  platform::PressLeftButton();
  platform::ReleaseLeftButton();
}

}  // namespace logonuihost

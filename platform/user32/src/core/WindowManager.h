// The state of the window manager: classes, windows, the queues of the
// threads that own windows, and the screen. One mutex guards all of it;
// window and timer procedures are always called without it held, so that
// they may call back into the window manager.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "layered/LayeredState.h"
#include "platform/GdiText.h"
#include "platform/WinError.h"
#include "platform/WinUser.h"

namespace platform::user32 {

struct WindowClass {
  std::wstring name;
  WNDPROC procedure = nullptr;
  UINT style = 0;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HBRUSH background = nullptr;
};

// A message sent from another thread, waiting for its answer.
struct SentMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  bool answered = false;
  // The sender's wake-up, told when the answer is there.
  std::condition_variable* senderWake = nullptr;

  void Answer(LRESULT value) {
    result = value;
    answered = true;
    if (senderWake != nullptr) senderWake->notify_all();
  }
};

struct Timer {
  HWND window;
  UINT_PTR id;
  TIMERPROC procedure;
  std::chrono::nanoseconds period;
  std::chrono::nanoseconds due;
  // What the timer gives: WM_TIMER each period, or WM_MOUSEHOVER once for
  // the hover that TrackMouseEvent watches for.
  UINT message = WM_TIMER;
};

struct ThreadQueue {
  DWORD threadId = 0;
  bool ended = false;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::optional<int> quitCode;
  std::vector<Timer> timers;
  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  // Wakes the thread when a message arrives or a sent one is answered.
  std::condition_variable wake;
};

// A context handed out for drawing in a window (paint/ClientContext.h): the
// context and the bitmap that it draws into, with what that replaced, and
// the top-level window whose surface that bitmap shows.
struct ClientContext {
  HDC context = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  HWND top = nullptr;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<ThreadQueue> queue;
  std::shared_ptr<const WindowClass> windowClass;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // null for top-level windows
  HWND owner = nullptr;
  bool messageOnly = false;
  int id = 0;
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  std::vector<LONG_PTR> extra;  // the class's extra bytes, pointer-sized slots
  RECT rect{};                  // relative to the parent's client area
  std::wstring text;
  std::vector<std::pair<std::wstring, HANDLE>> properties;
  std::vector<HWND> children;  // top of the z-order first
  bool destroying = false;
  // Painting: the bounds of the update area, in client coordinates.
  std::optional<RECT> update;
  bool eraseOnPaint = false;
  // Top-level windows only: the bitmap that the window and its children
  // paint into, which holds the window from `bitmapOrigin` in its own
  // coordinates (paint/WindowSurface.h); the number of contexts that draw
  // into it, and whether it is to be refitted when the last one closes.
  HBITMAP bitmap = nullptr;
  POINT bitmapOrigin{0, 0};
  int drawing = 0;
  bool refitWhenDrawn = false;
  // Between BeginPaint and EndPaint, the context handed out; and those that
  // GetDC handed out and ReleaseDC has not taken back.
  ClientContext paint;
  std::vector<ClientContext> borrowed;
  // Dialogs.
  bool isDialog = false;
  const DialogTemplate* dialogTemplate = nullptr;
  DLGPROC dialogProcedure = nullptr;
  std::optional<INT_PTR> dialogResult;
  // The font of a template with DS_SETFONT, which the dialog owns.
  HFONT dialogFont = nullptr;
  // What TrackMouseEvent watches for (TME_LEAVE; a hover is a timer).
  DWORD tracking = 0;
  // Region and layered attributes.
  LayeredState layered;
};

// The height of a caption strip, which GetSystemMetrics(SM_CYCAPTION) reports.
inline constexpr LONG kCaptionHeight = 19;
// The width of a vertical scroll bar and the height of its arrow boxes,
// which GetSystemMetrics(SM_CXVSCROLL) and (SM_CYVSCROLL) report.
inline constexpr LONG kScrollBarSize = 17;

class WindowManager {
 public:
  using Lock = std::unique_lock<std::mutex>;

  static WindowManager& Instance();

  std::mutex& Mutex() { return mutex_; }

  // The calling thread's queue, made at its first use; its windows and
  // timers are destroyed when the thread ends.
  std::shared_ptr<ThreadQueue> CurrentQueue(Lock& lock);

  // NULL with ERROR_INVALID_WINDOW_HANDLE when the handle names no window.
  Window* Find(HWND handle);
  Window* FindOrFail(HWND handle);
  HWND NewHandle();
  void Add(std::unique_ptr<Window> window);
  void Remove(HWND handle);
  std::vector<HWND> WindowsOf(const ThreadQueue& queue) const;
  // The queue of a thread that has one; null otherwise.
  std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId) const;

  // Top-level windows in z-order, top first; topmost ones ahead of others.
  std::vector<HWND>& TopLevel() { return topLevel_; }
  // Places the top-level window at the top of its band, its owned windows
  // above it.
  void BringToTop(HWND handle);

  std::map<std::wstring, std::shared_ptr<const WindowClass>>& Classes() { return classes_; }
  std::shared_ptr<const WindowClass> FindClass(std::wstring_view name) const;

  SIZE screen{1024, 768};
  bool idleClockAdvance = true;
  POINT cursor{0, 0};
  HWND hovered = nullptr;
  HWND foreground = nullptr;

  std::size_t WindowCount() const { return windows_.size(); }
  std::size_t TimerCount() const;

 private:
  WindowManager() = default;

  std::mutex mutex_;
  std::map<HWND, std::unique_ptr<Window>> windows_;
  std::map<std::wstring, std::shared_ptr<const WindowClass>> classes_;
  std::vector<HWND> topLevel_;
  std::vector<std::weak_ptr<ThreadQueue>> queues_;
  std::uintptr_t created_ = 0;
};

// Sets the last error and gives `failure`.
template <typename Result>
Result Fail(DWORD error, Result failure) {
  SetLastError(error);
  return failure;
}

// Class and property names compare without case.
bool SameName(std::wstring_view a, std::wstring_view b);

// The window's position on the screen, and its client area's; however deep
// the window lies among children, within the coordinates of core/Coordinates.h.
POINT ScreenOrigin(WindowManager& manager, const Window& window);
POINT ClientOrigin(WindowManager& manager, const Window& window);
// The window's rectangle on the screen.
RECT ScreenRect(WindowManager& manager, const Window& window);
// The client area's size.
SIZE ClientSize(const Window& window);
// The top-level window that holds the window (itself for a top-level one).
Window* TopLevelOf(WindowManager& manager, Window& window);

// The procedure to call for a message to the window, with the manager's lock
// held; null for a window that is gone.
WNDPROC ProcedureOf(HWND handle);

// Calls the window's procedure on the window's thread (at once on the
// calling thread when it is the window's), without the lock.
LRESULT CallProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Whether a message for `handle` passes a window filter: the filter window
// or one of its descendants (NULL passes all).
bool PassesFilter(WindowManager& manager, HWND filter, HWND handle);

// Handles the messages sent to the calling thread that wait (lock held on
// entry and exit; released around each procedure).
void HandleSentMessages(WindowManager::Lock& lock, ThreadQueue& queue);

}  // namespace platform::user32

/*
 * Makes and destroys windows for CWnd objects and reads or changes their text and style. CreateEx
 * leaves the object in the thread's windowInCreation, where AfxWndProc picks it up on the window's
 * first message; a window of another class is bound once it has been made. The last message ends
 * the binding again.
 */
#include "platform/mfc/Wnd.h"

#include <mutex>
#include <utility>

#include "platform/mfc/ModuleState.h"
#include "state/ThreadState.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

constexpr const wchar_t* kLibraryWindowClass = L"AfxWnd";

void RegisterLibraryWindowClass() {
  // The class belongs to the process while CreateEx may run on several threads, so one
  // registration serves them all.
  static std::once_flag registered;
  std::call_once(registered, [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &AfxWndProc;
    windowClass.lpszClassName = kLibraryWindowClass;
    ::RegisterClassExW(&windowClass);
  });
}

}  // namespace

CWnd::~CWnd() {
  // Temporary objects arrive here with their handle cleared by ReleaseTemporaryWindows, so their
  // windows live on.
  if (m_hWnd == nullptr) return;
  ::DestroyWindow(m_hWnd);
  // A window that was attached, not subclassed, sent its last message elsewhere.
  Detach();
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID parameter) {
  if (m_hWnd != nullptr) return FALSE;
  if (className == nullptr) {
    RegisterLibraryWindowClass();
    className = kLibraryWindowClass;
  }
  CWnd*& creating = platform::mfc::ThisThread().windowInCreation;
  // Puts the former value back when CreateEx returns, on failure too. Otherwise an object that no
  // first message had claimed would stay in the slot and be bound to the next window.
  struct Creating {
    CWnd*& slot;
    CWnd* previous;
    ~Creating() { slot = previous; }
  } scope{creating, std::exchange(creating, this)};
  const HWND made = ::CreateWindowExW(
      exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
      rect.bottom - rect.top, parent == nullptr ? nullptr : parent->m_hWnd,
      reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), AfxGetInstanceHandle(), parameter);
  if (made == nullptr) return FALSE;
  // A window of another class saw its creation messages without this object.
  if (m_hWnd == nullptr) SubclassWindow(made);
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  const BOOL destroyed = ::DestroyWindow(m_hWnd);
  Detach();
  return destroyed;
}

std::wstring CWnd::GetWindowText() const {
  // Room for the terminating null, which GetWindowTextW writes but does not count; the resize cuts
  // it off.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLength()) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(m_hWnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add) {
  const DWORD before = GetStyle();
  // Removal comes before addition, so a bit named in both ends up set: 0x3 with 0x1 removed and
  // 0x4 added gives 0x6.
  const DWORD after = (before & ~remove) | add;
  if (after == before) return FALSE;
  ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(after));
  return TRUE;
}

// Treats the rectangle as its two corner points, hence the count of 2; the null source window
// stands for the screen.
void CWnd::ScreenToClient(LPRECT rect) const {
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

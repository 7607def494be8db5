// Messages of bound windows: the library's window procedure, the message
// maps, reflection of child notifications and the default handling.
#include "platform/mfc/Wnd.h"
#include "state/ThreadState.h"

using platform::mfc::ThisThread;

namespace {

// The child a notification to its parent comes from, or null for a message
// that is not one.
HWND NotifyingChild(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY:
      return lParam == 0 ? nullptr : reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
    case WM_DRAWITEM:
      return wParam == 0 ? nullptr : reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
    case WM_MEASUREITEM:
      // The record names no window: its control id does.
      return wParam == 0 ? nullptr
                         : ::GetDlgItem(parent, static_cast<int>(
                                                    reinterpret_cast<const MEASUREITEMSTRUCT*>(
                                                        lParam)->CtlID));
    default:
      if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        return reinterpret_cast<HWND>(lParam);
      return nullptr;
  }
}

// Hands the notification to the child's own object; TRUE when it took it.
BOOL ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  CWnd* object = CWnd::FromHandlePermanent(child);
  return object != nullptr && object->OnChildNotify(message, wParam, lParam, result);
}

}  // namespace

LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* bound = CWnd::FromHandlePermanent(window);
  if (bound == nullptr) {
    // The first message of a window that CWnd::CreateEx is making.
    CWnd*& creating = ThisThread().windowInCreation;
    if (creating == nullptr || !creating->SubclassWindow(window))
      return ::DefWindowProcW(window, message, wParam, lParam);
    bound = std::exchange(creating, nullptr);
  }
  return AfxCallWndProc(bound, window, message, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* window, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG& current = ThisThread().currentMessage;
  struct Handling {
    MSG& current;
    MSG saved;
    CWnd* window;
    UINT message;
    ~Handling() {
      current = saved;
      // WM_NCDESTROY is the window's last message, however it was handled.
      if (message == WM_NCDESTROY) window->Unbind();
    }
  } handling{current, current, window, message};
  current = MSG{handle, message, wParam, lParam, 0, {}};
  return window->WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (const HWND child = NotifyingChild(m_hWnd, message, wParam, lParam); child != nullptr) {
    if (ReflectToChild(child, message, wParam, lParam, result)) return TRUE;
  }
  const AfxMessage unpacked{message, wParam, lParam};
  const AFX_MSGMAP_ENTRY* row = FindMessageEntry(unpacked);
  LRESULT answer = 0;
  if (row == nullptr || !row->pfn(*this, unpacked, answer)) return FALSE;
  if (result != nullptr) *result = answer;
  return TRUE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT answer = 0;
  if (!OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, &answer)) return FALSE;
  if (result != nullptr) *result = answer;
  return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper != nullptr) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  const MSG& current = ThisThread().currentMessage;
  return DefWindowProc(current.message, current.wParam, current.lParam);
}

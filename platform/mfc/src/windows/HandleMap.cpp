// Binding objects to windows: the calling thread's map from handles to
// objects, and the temporary objects of windows bound to none.
#include "platform/mfc/Wnd.h"
#include "state/ThreadState.h"

using platform::mfc::ThisThread;

// Searches the calling thread's map, so an object bound on another thread is not found.
CWnd* CWnd::FromHandlePermanent(HWND window) {
  const auto& bound = ThisThread().permanentWindows;
  const auto found = bound.find(window);
  return found == bound.end() ? nullptr : found->second;
}

// A temporary object ends with AfxDeleteTempMap, which CWinThread::OnIdle calls, so callers must
// not keep the pointer.
CWnd* CWnd::FromHandle(HWND window) {
  if (window == nullptr) return nullptr;
  if (CWnd* bound = FromHandlePermanent(window)) return bound;
  // The lookup adds an empty entry for a new window; later calls find the object put there.
  std::unique_ptr<CWnd>& temporary = ThisThread().temporaryWindows[window];
  if (temporary == nullptr) {
    temporary = std::make_unique<CWnd>();
    temporary->m_hWnd = window;
  }
  return temporary.get();
}

void AfxDeleteTempMap() { platform::mfc::ReleaseTemporaryWindows(ThisThread()); }

// Within a thread an object has one window and a window one object; a second binding of either is
// refused.
BOOL CWnd::Attach(HWND window) {
  if (m_hWnd != nullptr || window == nullptr || FromHandlePermanent(window) != nullptr)
    return FALSE;
  m_hWnd = window;
  ThisThread().permanentWindows[window] = this;
  return TRUE;
}

HWND CWnd::Detach() {
  const HWND window = m_hWnd;
  if (window != nullptr) ThisThread().permanentWindows.erase(window);
  m_hWnd = nullptr;
  return window;
}

BOOL CWnd::SubclassWindow(HWND window) {
  // Bound before the procedure changes, because AfxWndProc finds the object through the map.
  if (!::IsWindow(window) || !Attach(window)) return FALSE;
  PreSubclassWindow();
  const auto previous = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  // A window of the library's own class had no procedure before this one.
  m_pfnSuper = previous == &AfxWndProc ? &::DefWindowProcW : previous;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  const HWND item = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  return item != nullptr && SubclassWindow(item);
}

HWND CWnd::UnsubclassWindow() {
  // A window that is already gone has no procedure to put back, but the binding still has to end.
  if (m_pfnSuper != nullptr && ::IsWindow(m_hWnd))
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

void CWnd::Unbind() {
  UnsubclassWindow();
  // Comes last, because an override may delete the object here, as is common in MFC.
  PostNcDestroy();
}

// CWnd: a C++ object bound to a window. Each thread keeps a map from its
// windows' handles to their objects; a window bound to an object has its
// procedure replaced by the library's, which passes every message to the
// object's WindowProc. There the message map decides; what it does not
// handle goes to the procedure the window had before (Default).
//
// Notifications a control sends its parent (WM_COMMAND and WM_NOTIFY with a
// code, WM_CTLCOLOR*, WM_DRAWITEM, WM_MEASUREITEM) reach the control's own
// object first, as WM_REFLECT_BASE plus the message; what the control
// handles, the parent never sees.
#pragma once

#include <string>

#include "platform/WinUser.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/Geometry.h"
#include "platform/mfc/MessageMap.h"

class AFX_API CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)

 public:
  CWnd() = default;
  // Destroys a window that is still bound to this object.
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;

  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The object bound to a window of the calling thread, or a temporary one
  // that lives until the thread's next idle moment; null for no window.
  static CWnd* FromHandle(HWND window);
  // The object bound to a window of the calling thread, or null.
  static CWnd* FromHandlePermanent(HWND window);

  // Binds the object to the window without taking its messages.
  BOOL Attach(HWND window);
  HWND Detach();
  // Binds the object to the window and takes its messages; PreSubclassWindow
  // runs first. FALSE when the object or the window is already bound.
  BOOL SubclassWindow(HWND window);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // A window of the class (null: the library's own class) bound to this
  // object from its first message on.
  BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                const RECT& rect, CWnd* parent, UINT id, LPVOID parameter = nullptr);
  virtual BOOL DestroyWindow();

  // The message being handled, passed on to the window's previous procedure.
  LRESULT Default();
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Looks the message up in the maps; FALSE when no row took it.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // A notification this object's parent received from it; TRUE when this
  // object handled it (then *result is the parent's answer).
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
  }
  CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  void SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }
  std::wstring GetWindowText() const;
  int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE));
  }
  // Removes then adds style bits; whether anything changed.
  BOOL ModifyStyle(DWORD remove, DWORD add);
  BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  void MoveWindow(const RECT& rect, BOOL repaint = TRUE) {
    ::MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 repaint);
  }
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags) {
    return ::SetWindowPos(m_hWnd, insertAfter == nullptr ? nullptr : insertAfter->m_hWnd, x, y,
                          width, height, flags);
  }
  void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
  void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
  void ClientToScreen(POINT* point) const { ::ClientToScreen(m_hWnd, point); }
  void ScreenToClient(LPRECT rect) const;
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC procedure = nullptr) {
    return ::SetTimer(m_hWnd, id, elapse, procedure);
  }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
  void SetFont(CFont* font, BOOL redraw = TRUE) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->m_hObject), redraw);
  }

 protected:
  // Runs before a window is subclassed, with m_hWnd already set.
  virtual void PreSubclassWindow() {}
  // Runs after the window's last message, when the object is unbound.
  virtual void PostNcDestroy() {}

  // The procedure the window had before this object took its messages.
  WNDPROC m_pfnSuper = nullptr;

 private:
  friend LRESULT AfxCallWndProc(CWnd* window, HWND handle, UINT message, WPARAM wParam,
                                LPARAM lParam);
  void Unbind();

  DECLARE_MESSAGE_MAP()
};

// The procedure of every window bound to an object.
AFX_API LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Hands one message to the object, keeping it as the thread's current
// message for Default and unbinding the object after WM_NCDESTROY.
AFX_API LRESULT AfxCallWndProc(CWnd* window, HWND handle, UINT message, WPARAM wParam,
                               LPARAM lParam);
// Ends the calling thread's temporary objects (FromHandle of unbound windows).
AFX_API void AfxDeleteTempMap();

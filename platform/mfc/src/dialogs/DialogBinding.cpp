// The window manager makes a dialog's window, its controls and only then
// calls the dialog procedure, with WM_INITDIALOG: that is the first moment
// the window can be bound to its object. The object still gets the
// creation messages that pages act on (WM_CREATE, then WM_SIZE with the
// client size), in their order and before WM_INITDIALOG, when it is bound.
// From then on the window's messages reach the object first, and the dialog
// procedure leaves everything to the dialog manager.
#include "dialogs/DialogBinding.h"

#include <string>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/ModuleState.h"

namespace platform::mfc {

namespace {

std::wstring ClassNameOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, static_cast<int>(std::size(name)));
  return name;
}

// Hands the object WM_CREATE and WM_SIZE as the window had them; false when
// the object refuses its creation.
bool ReplayCreation(CDialog& dialog) {
  const HWND window = dialog.m_hWnd;
  CRect placed;
  dialog.GetWindowRect(&placed);
  if (HWND parent = ::GetParent(window)) {
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&placed), 2);
  }
  const std::wstring className = ClassNameOf(window);
  const std::wstring title = dialog.GetWindowText();
  CREATESTRUCTW creation{nullptr,
                         AfxGetInstanceHandle(),
                         nullptr,
                         ::GetParent(window),
                         placed.Height(),
                         placed.Width(),
                         placed.top,
                         placed.left,
                         static_cast<LONG>(dialog.GetStyle()),
                         title.c_str(),
                         className.c_str(),
                         dialog.GetExStyle()};
  if (AfxCallWndProc(&dialog, window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&creation)) == -1)
    return false;
  CRect client;
  dialog.GetClientRect(&client);
  AfxCallWndProc(&dialog, window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
  return ::IsWindow(window) != FALSE;
}

}  // namespace

INT_PTR DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_INITDIALOG || CWnd::FromHandlePermanent(dialog) != nullptr) return FALSE;
  auto* object = reinterpret_cast<CDialog*>(lParam);
  if (!object->SubclassWindow(dialog)) return FALSE;
  if (!ReplayCreation(*object)) {
    ::EndDialog(dialog, -1);
    return FALSE;
  }
  return AfxCallWndProc(object, dialog, message, wParam, lParam);
}

}  // namespace platform::mfc

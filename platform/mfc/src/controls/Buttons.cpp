/*
 * Lets buttons and statics draw themselves: a notification from the parent is offered to
 * TakeDrawItem first, and CWnd::OnChildNotify gets it only when that declines.
 */
#include "controls/OwnerDrawing.h"
#include "platform/mfc/Button.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return platform::mfc::TakeDrawItem(*this, message, lParam, result) ||
         CWnd::OnChildNotify(message, wParam, lParam, result);
}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return platform::mfc::TakeDrawItem(*this, message, lParam, result) ||
         CWnd::OnChildNotify(message, wParam, lParam, result);
}

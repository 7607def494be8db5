/*
 * Lets controls show their parent's picture behind them: a window property marks such controls,
 * and the parent's side uses it to find the ones to repaint.
 */
#include "controls/CTransparentHelper.h"

#include "controls/TransparencyMessages.h"
#include "platform/WinUser.h"

namespace zandrel {

void CTransparentHelper::Attach(HWND control) {
  control_ = control;
  if (GetPropW(control, kTransparentControlProperty) == nullptr)
    SetPropW(control, kTransparentControlProperty, control);
}

void CTransparentHelper::PaintParentBackground(HWND control, HDC source, HDC controlDc) {
  RECT area{};
  GetWindowRect(control, &area);
  // GetWindowRect answers in screen coordinates while the source context uses the parent's client
  // area, so both corners are converted.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&area), 2);
  BitBlt(controlDc, 0, 0, area.right - area.left, area.bottom - area.top, source, area.left,
         area.top, SRCCOPY);
}

void CTransparentHelper::InvalidateTransparentChildren(HWND parent) {
  for (HWND child = GetTopWindow(parent); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    // The message is sent last, so hidden or unmarked children are never asked.
    if (IsWindowVisible(child) && GetPropW(child, kTransparentControlProperty) != nullptr &&
        SendMessageW(child, kRepaintsItselfMessage, 0, 0) != 1)
      InvalidateRect(child, nullptr, TRUE);
  }
}

}  // namespace zandrel

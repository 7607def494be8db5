// Makes an owner-drawn control look transparent: the control marks itself
// so that its dialog repaints it when the skin changes, and the dialog
// copies the skin under the control into the control's context.
#pragma once

#include "platform/WinGdi.h"
#include "platform/WinTypes.h"

namespace zandrel {

class CTransparentHelper {
 public:
  virtual ~CTransparentHelper() = default;

  // Keeps the control's window and marks it with the transparency property
  // (its own handle) unless it carries one already.
  void Attach(HWND control);
  HWND Control() const { return control_; }

  // Copies the part of `source` (a context of the parent's client area) that
  // lies under `control` to (0, 0) of the control's context.
  static void PaintParentBackground(HWND control, HDC source, HDC controlDc);
  // Invalidates, with erasing, every visible marked child of `parent` that
  // does not answer 1 to kRepaintsItselfMessage.
  static void InvalidateTransparentChildren(HWND parent);

 private:
  HWND control_ = nullptr;
};

}  // namespace zandrel

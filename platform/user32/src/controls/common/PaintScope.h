// BeginPaint and EndPaint for the scope of a WM_PAINT, with the client
// rectangle the control lays itself out in.
#pragma once

#include "platform/WinUserControls.h"

namespace platform::user32::controls {

class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window), context_(BeginPaint(window, &paint_)) {
    GetClientRect(window, &client_);
  }
  ~PaintScope() { EndPaint(window_, &paint_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

  // Null when the window has nothing to paint into.
  HDC Context() const { return context_; }
  const RECT& Client() const { return client_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC context_;
  RECT client_{};
};

}  // namespace platform::user32::controls

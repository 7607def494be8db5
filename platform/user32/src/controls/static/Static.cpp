/*
 * Runs a static control: messages change its text or image and mark the window for repainting, and
 * WM_PAINT hands the current font and bitmap to PaintStatic. At creation a bitmap static first
 * tries to load the image its text names. StaticProcedure connects the window to its StaticControl
 * through ControlProcedure.
 */
#include "controls/static/Static.h"

#include "controls/common/ControlProcedure.h"
#include "controls/static/StaticImage.h"
#include "controls/static/StaticPainting.h"

namespace platform::user32::controls {

namespace {

bool ShowsBitmap(HWND control) {
  // The types are numbers within the mask, not separate flags, so the masked value is compared
  // whole.
  return (GetWindowLongPtrW(control, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP;
}

class StaticControl : public ControlBase {
 public:
  StaticControl(HWND window, const CREATESTRUCTW&) : ControlBase(window) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  // A bitmap static takes its bitmap from its creation text and its size
  // from the bitmap; the text was only the bitmap's name.
  void LoadTemplateBitmap(const CREATESTRUCTW& create);

  StaticImage image_;
};

LRESULT StaticControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (ShowsBitmap(window_)) LoadTemplateBitmap(*reinterpret_cast<const CREATESTRUCTW*>(lParam));
      return 0;
    case STM_SETIMAGE: {
      if (wParam != IMAGE_BITMAP) return 0;
      // Null also when the bitmap replaced was the control's own, which Replace deletes.
      const HBITMAP previous = image_.Replace(reinterpret_cast<HBITMAP>(lParam));
      InvalidateRect(window_, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETIMAGE:
      return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(image_.Get()) : 0;
    case WM_SETTEXT: {
      // The default procedure stores the text, so the repaint is asked for after it and shows the
      // new one.
      const LRESULT set = DefWindowProcW(window_, message, wParam, lParam);
      InvalidateRect(window_, nullptr, TRUE);
      return set;
    }
    case WM_ENABLE:
      InvalidateRect(window_, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_ERASEBKGND:
      return 1;  // painting fills what it shows
    case WM_PAINT:
      PaintStatic(window_, font_.Get(), image_.Get());
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

void StaticControl::LoadTemplateBitmap(const CREATESTRUCTW& create) {
  // When nothing loads, the control keeps its text and its size.
  if (!image_.LoadNamed(create.hInstance, create.lpszName)) return;
  // Goes straight to the default procedure, past this class's own WM_SETTEXT case.
  DefWindowProcW(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  BITMAP header{};
  if (GetObjectW(image_.Get(), sizeof(header), &header) != 0) {
    // The flags keep place and z-order, so the zeros passed for the position are ignored.
    SetWindowPos(window_, nullptr, 0, 0, header.bmWidth, header.bmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlProcedure<StaticControl, HandleWithFont<StaticControl>>(window, message, wParam,
                                                                        lParam);
}

}  // namespace platform::user32::controls

// The popup that shows a combo box's items while its list is dropped. It
// keeps nothing of its own: it paints the combo box's items and hands the
// mouse to the combo box, which holds the capture while the list shows and
// decides what a press means.
#include "controls/combobox/ComboBox.h"
#include "controls/common/ControlProcedure.h"
#include "controls/common/ParentMessages.h"
#include "controls/common/SystemBrush.h"
#include "platform/GdiDrawing.h"

namespace platform::user32::controls {

namespace {

// The answer to WM_MOUSEACTIVATE that keeps the dialog active under the list.
constexpr LRESULT kNoActivate = 3;

HWND ComboOf(HWND list) { return reinterpret_cast<HWND>(GetWindowLongPtrW(list, 0)); }

void Paint(HWND list) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(list, &paint);
  if (dc == nullptr) return;
  const HWND combo = ComboOf(list);
  if (const ComboBoxState* state = StateOf<ComboBoxState>(combo); state != nullptr) {
    const HGDIOBJ before = state->font != nullptr ? SelectObject(dc, state->font) : nullptr;
    const HBRUSH background = QueryColours(combo, list, dc, WM_CTLCOLORLISTBOX);
    RECT client{};
    GetClientRect(list, &client);
    FrameRect(dc, &client, SystemBrush(COLOR_WINDOWFRAME));
    RECT inside = client;
    ShrinkByListRim(inside);
    DrawItems(dc, state->items, OwnerOf(combo, *state), inside, state->highlighted, 0, background);
    if (before != nullptr) SelectObject(dc, before);
  }
  EndPaint(list, &paint);
}

}  // namespace

void ShrinkByListRim(RECT& rect) {
  rect.left += kListRim;
  rect.top += kListRim;
  rect.right -= kListRim;
  rect.bottom -= kListRim;
}

LRESULT DroppedListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      SetWindowLongPtrW(list, 0,
                        reinterpret_cast<LONG_PTR>(
                            reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams));
      return TRUE;
    case WM_MOUSEACTIVATE:
      return kNoActivate;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(list);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE: {
      // Without the capture (no foreground window) the press lands here.
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const HWND combo = ComboOf(list);
      MapWindowPoints(list, combo, &point, 1);
      return SendMessageW(combo, message, wParam, MAKELPARAM(point.x, point.y));
    }
    default:
      return DefWindowProcW(list, message, wParam, lParam);
  }
}

}  // namespace platform::user32::controls

#include "controls/button/ButtonPainting.h"

#include "controls/button/ButtonKind.h"
#include "controls/common/ControlFont.h"
#include "controls/common/ControlText.h"
#include "controls/common/Edges.h"
#include "controls/common/PaintScope.h"
#include "controls/common/ParentMessages.h"
#include "controls/common/Shapes.h"
#include "controls/common/SystemBrush.h"
#include "platform/GdiDrawing.h"

namespace platform::user32::controls {

namespace {

// The box of a check box and the disc of a radio button, in pixels.
constexpr int kMarkSize = 13;
constexpr int kMarkToText = 4;

void DrawOwnerDrawn(HWND button, HDC context, const RECT& client, const ButtonLook& look) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(button));
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = (look.pushed ? ODS_SELECTED : 0) | (look.focused ? ODS_FOCUS : 0) |
                   (IsWindowEnabled(button) ? 0 : ODS_DISABLED);
  item.hwndItem = button;
  item.hDC = context;
  item.rcItem = client;
  SendMessageW(GetParent(button), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// A push button, or a push-like check box or radio button, which looks
// pressed in while it is checked.
void DrawPush(HWND button, HDC context, const RECT& client, const ButtonLook& look) {
  QueryColours(button, context, WM_CTLCOLORBTN);
  const bool sunken = look.pushed || look.check != BST_UNCHECKED;
  RECT face = client;
  if (ButtonType(StyleOf(button)) == BS_DEFPUSHBUTTON) {
    // The default button wears a dark outline around its border.
    FrameRect(context, &face, SystemBrush(COLOR_WINDOWFRAME));
    face = Inset(face, 1);
  }
  FillRect(context, &face, SystemBrush(COLOR_BTNFACE));
  DrawButtonBorder(context, face, sunken);
  RECT text = Inset(face, 2);
  if (sunken) OffsetRect(&text, 1, 1);
  DrawWindowText(context, button, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void DrawCheckMark(HDC context, const RECT& box, WPARAM check) {
  const RECT inside = Inset(box, 2);
  FillRect(context, &inside,
           SystemBrush(check == BST_INDETERMINATE ? COLOR_BTNFACE : COLOR_WINDOW));
  if (check == BST_UNCHECKED) return;
  // A tick of three-pixel strokes: down from the left, then up to the right.
  const HBRUSH ink = SystemBrush(check == BST_INDETERMINATE ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  for (int step = 0; step < 7; ++step) {
    const int x = inside.left + 1 + step;
    const int y = step < 3 ? inside.top + 3 + step : inside.top + 5 - (step - 2);
    const RECT stroke{x, y, x + 1, y + 3};
    FillRect(context, &stroke, ink);
  }
}

void DrawRadioMark(HDC context, const RECT& box, WPARAM check) {
  const POINT corner{box.left, box.top};
  FillDisc(context, corner, kMarkSize - 1, COLOR_BTNSHADOW);
  FillDisc(context, POINT{corner.x + 1, corner.y + 1}, kMarkSize - 3, COLOR_WINDOW);
  if (check == BST_CHECKED)
    FillDisc(context, POINT{corner.x + 4, corner.y + 4}, 4, COLOR_WINDOWTEXT);
}

// A check box or radio button: its mark beside its text, on the colours its
// parent gives statics (as the system's own boxes ask).
void DrawBoxed(HWND button, HDC context, const RECT& client, const ButtonLook& look) {
  const HBRUSH background = QueryColours(button, context, WM_CTLCOLORSTATIC);
  FillRect(context, &client, background);
  const DWORD style = StyleOf(button);
  const bool markRight = (style & BS_LEFTTEXT) != 0;
  const int top = client.top + (client.bottom - client.top - kMarkSize) / 2;
  const int left = markRight ? client.right - kMarkSize : client.left;
  const RECT box{left, top, left + kMarkSize, top + kMarkSize};
  if (KindOf(style) == ButtonKind::kRadio) {
    DrawRadioMark(context, box, look.check);
  } else {
    DrawButtonBorder(context, box, true);
    DrawCheckMark(context, box, look.check);
  }
  RECT text = client;
  if (markRight) {
    text.right = box.left - kMarkToText;
  } else {
    text.left = box.right + kMarkToText;
  }
  const UINT format = (style & BS_MULTILINE) != 0 ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
  DrawWindowText(context, button, text, format);
}

}  // namespace

void PaintButton(HWND button, HFONT font, const ButtonLook& look) {
  const PaintScope paint(button);
  const HDC context = paint.Context();
  if (context == nullptr) return;
  const SelectedFont selected(context, font);
  const DWORD style = StyleOf(button);
  const ButtonKind kind = KindOf(style);
  if (kind == ButtonKind::kOwnerDrawn) {
    DrawOwnerDrawn(button, context, paint.Client(), look);
  } else if (kind == ButtonKind::kPush || (style & BS_PUSHLIKE) != 0) {
    DrawPush(button, context, paint.Client(), look);
  } else {
    DrawBoxed(button, context, paint.Client(), look);
  }
}

}  // namespace platform::user32::controls

/*
 * Carries a control's questions and notifications to its parent with SendMessageW, so the parent
 * has finished handling each one when the call returns. Colour queries fall back to system colours
 * when there is no parent or it gives no brush.
 */
#include "controls/common/ParentMessages.h"

#include "controls/common/SystemBrush.h"
#include "platform/GdiDrawing.h"

namespace platform::user32::controls {

namespace {

// The system's look for each kind: an edit that takes typing is a window,
// everything else sits on the dialog's face.
struct SystemColours {
  int text;
  int background;
};

SystemColours SystemColoursFor(UINT message) {
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX)
    return {COLOR_WINDOWTEXT, COLOR_WINDOW};
  return {COLOR_BTNTEXT, COLOR_BTNFACE};
}

}  // namespace

HBRUSH QueryColours(HWND control, HDC context, UINT message) {
  return QueryColours(control, control, context, message);
}

HBRUSH QueryColours(HWND asked, HWND painted, HDC context, UINT message) {
  const HWND parent = GetParent(asked);
  if (parent != nullptr) {
    const auto answered = reinterpret_cast<HBRUSH>(SendMessageW(
        parent, message, reinterpret_cast<WPARAM>(context), reinterpret_cast<LPARAM>(painted)));
    if (answered != nullptr) return answered;
  }
  // The fallback colours are set after the parent's turn, so they replace whatever a parent set on
  // the context while returning no brush.
  const SystemColours colours = SystemColoursFor(message);
  SetTextColor(context, GetSysColor(colours.text));
  SetBkColor(context, GetSysColor(colours.background));
  return SystemBrush(colours.background);
}

void NotifyParent(HWND control, WORD code) {
  const HWND parent = GetParent(control);
  if (parent == nullptr) return;
  // WM_COMMAND has only 16 bits for the id: id 0x0065 with code 0x0300 is sent as 0x03000065.
  const auto id = static_cast<WORD>(GetDlgCtrlID(control));
  SendMessageW(parent, WM_COMMAND, static_cast<WPARAM>(id) | (static_cast<WPARAM>(code) << 16),
               reinterpret_cast<LPARAM>(control));
}

// The caller fills in the header's code and any larger record around it; the parent can write its
// answer into that same record.
LRESULT SendNotify(HWND control, NMHDR& header) {
  header.hwndFrom = control;
  header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
  return SendMessageW(GetParent(control), WM_NOTIFY, header.idFrom,
                      reinterpret_cast<LPARAM>(&header));
}

}  // namespace platform::user32::controls

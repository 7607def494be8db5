#include "controls/button/RadioGroup.h"

namespace platform::user32::controls {

namespace {

bool StartsGroup(HWND control) { return (GetWindowLongPtrW(control, GWL_STYLE) & WS_GROUP) != 0; }

// Asked rather than read from the style, so that a control of another class
// that acts as a radio button takes part too.
bool IsRadioButton(HWND control) {
  return (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

}  // namespace

void UncheckGroupPeers(HWND button) {
  const HWND parent = GetParent(button);
  if (parent == nullptr) return;
  HWND groupStart = GetWindow(parent, GW_CHILD);
  for (HWND sibling = groupStart; sibling != nullptr && sibling != button;
       sibling = GetWindow(sibling, GW_HWNDNEXT)) {
    if (StartsGroup(sibling)) groupStart = sibling;
  }
  if (StartsGroup(button)) groupStart = button;
  for (HWND peer = groupStart; peer != nullptr; peer = GetWindow(peer, GW_HWNDNEXT)) {
    if (peer != groupStart && StartsGroup(peer)) break;
    if (peer != button && IsRadioButton(peer)) SendMessageW(peer, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

}  // namespace platform::user32::controls

/*
 * Swaps a dialog template's place holder for a rich edit of the same position and size.
 */
#include "pages/information/HelpTextPlacement.h"

namespace zandrel {

namespace {

constexpr int kPlaceHolderId = 1051;

}  // namespace

BOOL PlaceHelpText(CWnd& page, COleRichEditCtrl& text) {
  const HWND placeHolder = ::GetDlgItem(page.m_hWnd, kPlaceHolderId);
  if (placeHolder == nullptr) return FALSE;
  RECT area{};
  ::GetWindowRect(placeHolder, &area);
  // A child window is placed in its parent's client coordinates, while GetWindowRect gives screen
  // ones. The rectangle has to be read before the place holder is destroyed.
  page.ScreenToClient(&area);
  ::DestroyWindow(placeHolder);
  constexpr DWORD kStyle =
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_WANTRETURN | ES_AUTOVSCROLL | ES_MULTILINE;
  if (!text.Create(kStyle, area, &page, kHelpTextId)) return FALSE;
  text.SetReadOnly();
  return TRUE;
}

}  // namespace zandrel

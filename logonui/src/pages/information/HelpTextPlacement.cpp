#include "pages/information/HelpTextPlacement.h"

namespace zandrel {

namespace {

constexpr int kPlaceHolderId = 1051;
// WS_VSCROLL: the window layer draws no scroll bars, but the control is
// made with the style it has always had.
constexpr DWORD kVerticalScrollBar = 0x00200000;

}  // namespace

BOOL PlaceHelpText(CWnd& page, COleRichEditCtrl& text) {
  const HWND placeHolder = ::GetDlgItem(page.m_hWnd, kPlaceHolderId);
  if (placeHolder == nullptr) return FALSE;
  RECT area{};
  ::GetWindowRect(placeHolder, &area);
  page.ScreenToClient(&area);
  ::DestroyWindow(placeHolder);
  constexpr DWORD kStyle =
      WS_CHILD | WS_VISIBLE | kVerticalScrollBar | ES_WANTRETURN | ES_AUTOVSCROLL | ES_MULTILINE;
  if (!text.Create(kStyle, area, &page, kHelpTextId)) return FALSE;
  text.SetReadOnly();
  return TRUE;
}

}  // namespace zandrel

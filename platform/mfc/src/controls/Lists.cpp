/*
 * Fetches item text for list and combo boxes and lets both draw and measure their own items. The
 * two classes share one text fetch and differ in the messages sent. Requests to draw or measure
 * are taken first, and the rest goes on to CWnd's reflection through the message map.
 */
#include "controls/OwnerDrawing.h"
#include "platform/mfc/ListBox.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {

// An item's text through the control's length and text messages.
std::wstring ItemText(const CWnd& control, UINT lengthMessage, UINT textMessage, int index) {
  const LRESULT length = control.SendMessage(lengthMessage, static_cast<WPARAM>(index));
  if (length < 0) return {};
  // One more than the reported length, because the text message also writes a terminating null.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied = control.SendMessage(textMessage, static_cast<WPARAM>(index),
                                             reinterpret_cast<LPARAM>(text.data()));
  // An error answer is negative and gives an empty string. Otherwise the count copied decides: a
  // length of 5 makes a buffer of 6, cut back to 5 without the null.
  text.resize(copied < 0 ? 0 : std::min(static_cast<std::size_t>(copied), text.size() - 1));
  return text;
}

}  // namespace

std::wstring CListBox::GetText(int index) const {
  return ItemText(*this, LB_GETTEXTLEN, LB_GETTEXT, index);
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return platform::mfc::TakeDrawOrMeasureItem(*this, message, lParam, result) ||
         CWnd::OnChildNotify(message, wParam, lParam, result);
}

std::wstring CComboBox::GetLBText(int index) const {
  return ItemText(*this, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return platform::mfc::TakeDrawOrMeasureItem(*this, message, lParam, result) ||
         CWnd::OnChildNotify(message, wParam, lParam, result);
}

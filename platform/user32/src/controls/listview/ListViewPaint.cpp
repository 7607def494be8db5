// Painting an icon view: the window colour, then each item that shows, its
// image centred in its cell over its label, the selection behind both.
#include <algorithm>
#include <cwchar>

#include "controls/common/ParentMessages.h"
#include "controls/common/SystemBrush.h"
#include "controls/listview/ListViewLayout.h"
#include "platform/GdiDrawing.h"
#include "platform/GdiText.h"

namespace platform::user32::controls {

namespace {

// The longest label drawn, in characters.
constexpr int kLabelLength = 260;
// What an item shows when neither it nor its owner names an image.
constexpr int kNoImage = -2;

void CopyBounded(wchar_t* to, int size, const wchar_t* from) {
  if (size <= 0) return;
  std::wcsncpy(to, from, static_cast<std::size_t>(size) - 1);
  to[size - 1] = L'\0';
}

}  // namespace

int DescribeItem(HWND window, const ListViewState& state, int index, UINT mask, wchar_t* text,
                 int textSize) {
  if (textSize > 0) text[0] = L'\0';
  NMLVDISPINFOW info{};
  info.hdr.code = LVN_GETDISPINFOW;
  LVITEMW& item = info.item;
  item.iItem = index;
  item.iImage = kNoImage;
  item.pszText = text;
  item.cchTextMax = textSize;
  UINT ask = mask & (LVIF_TEXT | LVIF_IMAGE);
  if (!state.OwnerData()) {
    const ListViewItem& stored = state.items[static_cast<std::size_t>(index)];
    if ((ask & LVIF_TEXT) != 0) CopyBounded(text, textSize, stored.text.c_str());
    item.lParam = stored.param;
    ask &= LVIF_IMAGE;
    if (stored.image != I_IMAGECALLBACK) {
      item.iImage = stored.image;
      ask = 0;
    }
  }
  if (ask == 0) return item.iImage;
  item.mask = ask;
  item.state = state.StateOf(index);
  SendNotify(window, info.hdr);
  // The owner may point the text at a buffer of its own instead of filling ours.
  if ((ask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.pszText != text)
    CopyBounded(text, textSize, item.pszText);
  if (textSize > 0) text[textSize - 1] = L'\0';
  return item.iImage;
}

void PaintListView(HWND window, const ListViewState& state) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(window, &paint);
  if (dc == nullptr) return;
  const HGDIOBJ fontBefore = state.font != nullptr ? SelectObject(dc, state.font) : nullptr;
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, SystemBrush(COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  const ListViewLayout layout(window, state);
  const bool showSelection = state.hasFocus || (state.style & LVS_SHOWSELALWAYS) != 0;
  // Without the focus a kept selection is drawn quietly.
  const HBRUSH selection = SystemBrush(state.hasFocus ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
  wchar_t text[kLabelLength];
  const int end = std::min(layout.ShownEnd(), state.Count());
  for (int index = layout.FirstShown(); index < end; ++index) {
    const int image =
        DescribeItem(window, state, index, LVIF_IMAGE | LVIF_TEXT, text, kLabelLength);
    const bool selected = showSelection && state.selected.Contains(index);
    RECT icon = layout.IconRect(index);
    if (selected) {
      const RECT around{icon.left - 2, icon.top - 2, icon.right + 2, icon.bottom + 2};
      FillRect(dc, &around, selection);
    }
    if (image >= 0 && state.normalImages != nullptr)
      ImageList_Draw(state.normalImages, image, dc, icon.left, icon.top, ILD_NORMAL);
    if (text[0] == L'\0') continue;
    RECT label = layout.LabelRect(index);
    if (selected) FillRect(dc, &label, selection);
    SetTextColor(dc,
                 GetSysColor(selected && state.hasFocus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(dc, text, -1, &label, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (fontBefore != nullptr) SelectObject(dc, fontBefore);
  EndPaint(window, &paint);
}

}  // namespace platform::user32::controls

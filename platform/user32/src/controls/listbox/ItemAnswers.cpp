/*
 * Turns ItemList results into message answers, with the index checked before an item is touched.
 * The reported text length leaves out the terminating zero that the copy adds, so a buffer needs
 * room for one character more.
 */
#include "controls/listbox/ItemAnswers.h"

#include <cstring>
#include <cwchar>

#include "platform/WinUserControls.h"

namespace platform::user32::controls {

LRESULT Answer(int result) {
  // kNoSpace is negative too, so it must be tested before the general error case.
  return result == ItemList::kNoSpace ? LB_ERRSPACE
         : result < 0                 ? LB_ERR
                                      : static_cast<LRESULT>(result);
}

LRESULT CopyItemText(const ItemList& items, int index, LPARAM buffer) {
  if (!items.Valid(index) || buffer == 0) return LB_ERR;
  const ListItem& item = items.At(index);
  if (!items.HasStrings()) {
    // A list without strings hands out the item data in the text's place.
    std::memcpy(reinterpret_cast<void*>(buffer), &item.data, sizeof(item.data));
    return sizeof(item.data);
  }
  // The message carries no buffer size: the caller must have made room for the whole text and its
  // zero.
  auto* text = reinterpret_cast<wchar_t*>(buffer);
  std::wmemcpy(text, item.text.data(), item.text.size());
  text[item.text.size()] = L'\0';
  return static_cast<LRESULT>(item.text.size());
}

LRESULT ItemTextLength(const ItemList& items, int index) {
  if (!items.Valid(index)) return LB_ERR;
  return items.HasStrings() ? static_cast<LRESULT>(items.At(index).text.size())
                            : static_cast<LRESULT>(sizeof(ULONG_PTR));
}

}  // namespace platform::user32::controls

/*
 * Keeps the items in a vector, with the selection and the top item as plain indexes into it.
 * Insertions and removals therefore have to shift the selection so that it follows its item, and
 * removals also pull the top back into range. View positions are not stored: they are summed from
 * the item heights, starting at the top item, whenever they are asked for.
 */
#include "controls/listbox/ItemList.h"

#include <algorithm>
#include <new>

#include "platform/WinText.h"
#include "platform/WinUserControls.h"

namespace platform::user32::controls {

int ItemList::Insert(int index, LPCWSTR text, ULONG_PTR data, int height) {
  if (index < -1 || index > Count() || (hasStrings_ && text == nullptr)) return kNone;
  const int at = index == -1 ? Count() : index;
  try {
    ListItem item;
    if (hasStrings_) {
      item.text = text;
    } else {
      item.data = data;
    }
    item.height = height;
    items_.insert(items_.begin() + at, std::move(item));
  } catch (const std::bad_alloc&) {
    return kNoSpace;
  }
  // An item at or after the insertion point has moved down one: selection 2 becomes 3 after an
  // insert at 2. No selection is -1, below any insertion point, and stays.
  if (selected_ >= at) ++selected_;
  return at;
}

int ItemList::Erase(int index) {
  if (!Valid(index)) return kNone;
  items_.erase(items_.begin() + index);
  if (selected_ == index) {
    selected_ = kNone;
  } else if (selected_ > index) {
    --selected_;
  }
  // The inner maximum keeps the range valid when the last item goes, and the top is then 0.
  top_ = std::clamp(top_, 0, std::max(0, Count() - 1));
  return Count();
}

void ItemList::Clear() {
  items_.clear();
  selected_ = kNone;
  top_ = 0;
}

bool ItemList::Select(int index) {
  if (index != kNone && !Valid(index)) return false;
  selected_ = index;
  return true;
}

bool ItemList::SetTop(int index) {
  if (!Valid(index)) return false;
  top_ = index;
  return true;
}

void ItemList::EnsureVisible(int index, int viewHeight) {
  if (!Valid(index)) return;
  if (index < top_) {
    top_ = index;
    return;
  }
  // Move the top down until the item's bottom fits.
  int bottom = 0;
  // With rows of 20, top 0, index 4 and a view of 50, the sum is 100; dropping three rows leaves
  // 40 and top 3. An item taller than the view ends up as the top itself.
  for (int i = top_; i <= index; ++i) bottom += At(i).height;
  while (bottom > viewHeight && top_ < index) bottom -= At(top_++).height;
}

int ItemList::AfterKey(int from, UINT key, int page) const {
  const int last = Count() - 1;
  if (last < 0) return kNone;
  switch (key) {
    case VK_UP:
      return std::max(0, from - 1);
    case VK_DOWN:
      return std::min(from + 1, last);
    case VK_HOME:
      return 0;
    case VK_END:
      return last;
    case VK_PRIOR:
      return std::max(0, from - page);
    case VK_NEXT:
      return std::min(last, std::max(0, from) + page);
    // `from` may be kNone: up and down then both land on item 0, and page down counts from 0.
    default:
      return kNone;
  }
}

bool ItemList::Matches(const ListItem& item, LPCWSTR text, ULONG_PTR data, bool exact) const {
  if (!hasStrings_) return item.data == data;
  const int wanted = static_cast<int>(std::char_traits<wchar_t>::length(text));
  // An exact search compares the whole item, so "abc" fails against "ab"; a prefix search cuts the
  // item to the wanted length first.
  const int compared = exact ? static_cast<int>(item.text.size())
                             : std::min(wanted, static_cast<int>(item.text.size()));
  if (!exact && compared < wanted) return false;
  return CompareStringOrdinal(item.text.data(), compared, text, wanted, TRUE) == CSTR_EQUAL;
}

int ItemList::Find(int start, LPCWSTR text, ULONG_PTR data, bool exact) const {
  if (hasStrings_ && text == nullptr) return kNone;
  const int count = Count();
  // The search begins after `start` and reaches `start` itself last: with 4 items and start 3 the
  // order is 0, 1, 2, 3.
  const int first = Valid(start) ? start + 1 : 0;
  for (int step = 0; step < count; ++step) {
    const int index = (first + step) % count;
    if (Matches(At(index), text, data, exact)) return index;
  }
  return kNone;
}

RECT ItemList::ItemRect(int index, int width) const {
  int top = 0;
  if (index >= top_) {
    for (int i = top_; i < index; ++i) top += At(i).height;
  } else {
    // Items above the top get negative coordinates, counted upwards from the view's edge.
    for (int i = index; i < top_; ++i) top -= At(i).height;
  }
  return RECT{0, top, width, top + At(index).height};
}

int ItemList::ItemAt(int y) const {
  if (y < 0) return kNone;
  int bottom = 0;
  for (int i = top_; i < Count(); ++i) {
    bottom += At(i).height;
    // A row's bottom edge belongs to the next row: with rows of 20, y 19 is the top item and y 20
    // the one after.
    if (y < bottom) return i;
  }
  return kNone;
}

int ItemList::TotalHeight() const {
  int total = 0;
  for (const ListItem& item : items_) total += item.height;
  return total;
}

}  // namespace platform::user32::controls

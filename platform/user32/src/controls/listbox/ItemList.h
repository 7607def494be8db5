// The items of a list box, and of a combo box's list: texts or item data,
// their heights, the selection and the first item shown. Pure bookkeeping,
// so that the list box and the combo box share one set of rules; both turn
// the results into their own messages' answers.
#pragma once

#include <string>
#include <vector>

#include "platform/WinUser.h"

namespace platform::user32::controls {

struct ListItem {
  std::wstring text;
  ULONG_PTR data = 0;
  int height = 0;
};

class ItemList {
 public:
  // What Insert and the searches give besides an index.
  static constexpr int kNone = -1;
  static constexpr int kNoSpace = -2;

  // A list without strings keeps only item data, given where the text goes.
  void SetHasStrings(bool hasStrings) { hasStrings_ = hasStrings; }
  bool HasStrings() const { return hasStrings_; }

  int Count() const { return static_cast<int>(items_.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  const ListItem& At(int index) const { return items_[static_cast<std::size_t>(index)]; }
  ListItem& At(int index) { return items_[static_cast<std::size_t>(index)]; }

  // At `index` (-1: the end); gives the new item's index, kNone for an index
  // past the end or a missing text, kNoSpace when memory runs out.
  int Insert(int index, LPCWSTR text, ULONG_PTR data, int height);
  // Gives the number of items left, kNone for an index outside the list.
  int Erase(int index);
  void Clear();

  int Selected() const { return selected_; }
  // -1 clears; false for an index outside the list (the selection then stays).
  bool Select(int index);

  int Top() const { return top_; }
  bool SetTop(int index);
  // Scrolls as little as needed for the item to show in a view that high.
  void EnsureVisible(int index, int viewHeight);

  // The item a navigation key (VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR,
  // VK_NEXT) moves the selection to from `from`, `page` items being one
  // page; kNone for other keys or an empty list.
  int AfterKey(int from, UINT key, int page) const;

  // The first item after `start` (-1: from the first) whose text begins
  // with `text` (or equals it), case-insensitively, wrapping round; a list
  // without strings compares item data with `data`. kNone when none does.
  int Find(int start, LPCWSTR text, ULONG_PTR data, bool exact) const;

  // The item's rectangle in a view `width` wide whose top shows Top().
  RECT ItemRect(int index, int width) const;
  // The item at height y of the view; kNone below the last one.
  int ItemAt(int y) const;
  // The height of all items together.
  int TotalHeight() const;

 private:
  bool Matches(const ListItem& item, LPCWSTR text, ULONG_PTR data, bool exact) const;

  std::vector<ListItem> items_;
  bool hasStrings_ = true;
  int selected_ = kNone;
  int top_ = 0;
};

}  // namespace platform::user32::controls

// The selected items of a list view as sorted, disjoint ranges of indices,
// so that selecting every item of a virtual list of any size costs one
// range, not one entry per item.
#pragma once

#include <utility>
#include <vector>

namespace platform::user32::controls {

class SelectionRanges {
 public:
  bool Contains(int index) const;
  void Set(int index, bool selected);
  void SetAll(int count, bool selected);
  // The first selected index after `start` (-1: from the first); -1 for none.
  int NextAfter(int start) const;
  int Count() const;
  // Drops the indices from `count` on (the list became that short).
  void Trim(int count);
  // The item at `index` went (or came): later indices move down (up) one.
  void Remove(int index);
  void Insert(int index);

 private:
  void Normalise();

  // [first, last) ranges, sorted and apart.
  std::vector<std::pair<int, int>> ranges_;
};

}  // namespace platform::user32::controls

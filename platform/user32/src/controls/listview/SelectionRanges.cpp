/*
 * Edits a set of indices held as half-open ranges and follows items as they come and go. Edits may
 * leave empty, touching or unsorted ranges for a moment, and Normalise then restores the order
 * that NextAfter and Count rely on.
 */
#include "controls/listview/SelectionRanges.h"

#include <algorithm>

namespace platform::user32::controls {

bool SelectionRanges::Contains(int index) const {
  return std::any_of(ranges_.begin(), ranges_.end(), [&](const auto& range) {
    return index >= range.first && index < range.second;
  });
}

void SelectionRanges::Set(int index, bool selected) {
  if (Contains(index) == selected) return;
  if (selected) {
    ranges_.emplace_back(index, index + 1);
  } else {
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
      // The pair is copied, so overwriting ranges_[i] leaves first and last intact. Clearing 4 in
      // [2, 6) gives [2, 4) and [5, 6).
      auto [first, last] = ranges_[i];
      if (index < first || index >= last) continue;
      ranges_[i] = {first, index};
      ranges_.emplace_back(index + 1, last);
      break;
    }
  }
  Normalise();
}

void SelectionRanges::SetAll(int count, bool selected) {
  ranges_.clear();
  if (selected && count > 0) ranges_.emplace_back(0, count);
}

int SelectionRanges::NextAfter(int start) const {
  for (const auto& [first, last] : ranges_) {
    // With [2, 4) and [7, 9), a start of 2 gives 3, and a start of 3 gives 7.
    if (last > start + 1) return std::max(first, start + 1);
  }
  return -1;
}

int SelectionRanges::Count() const {
  int count = 0;
  for (const auto& [first, last] : ranges_) count += last - first;
  return count;
}

void SelectionRanges::Trim(int count) {
  // A range wholly past count turns inside out, as [5, 9) cut to 3 becomes [5, 3), and Normalise
  // drops it.
  for (auto& range : ranges_) range.second = std::min(range.second, count);
  Normalise();
}

void SelectionRanges::Remove(int index) {
  Set(index, false);
  for (auto& [first, last] : ranges_) {
    if (first > index) --first;
    if (last > index) --last;
  }
  // Closing the gap can make neighbours touch: removing 4 from [2, 8) leaves [2, 4) and [4, 7),
  // joined here to [2, 7).
  Normalise();
}

void SelectionRanges::Insert(int index) {
  std::vector<std::pair<int, int>> shifted;
  shifted.reserve(ranges_.size() + 1);
  for (const auto& [first, last] : ranges_) {
    if (first >= index) {
      shifted.emplace_back(first + 1, last + 1);
    } else if (last > index) {
      // The new item splits the range; it is not selected itself.
      shifted.emplace_back(first, index);
      shifted.emplace_back(index + 1, last + 1);
    } else {
      shifted.emplace_back(first, last);
    }
  }
  // Shifting keeps the order and closes no gap, so Normalise is not needed.
  ranges_ = std::move(shifted);
}

void SelectionRanges::Normalise() {
  std::erase_if(ranges_, [](const auto& range) { return range.first >= range.second; });
  std::sort(ranges_.begin(), ranges_.end());
  std::vector<std::pair<int, int>> merged;
  for (const auto& range : ranges_) {
    if (!merged.empty() && range.first <= merged.back().second) {
      merged.back().second = std::max(merged.back().second, range.second);
    } else {
      merged.push_back(range);
    }
  }
  ranges_ = std::move(merged);
}

}  // namespace platform::user32::controls

// Registry names in the form the registry compares them: each character
// folded to its upper case (FoldCase), so that "alpha", "Beta" and "gamma"
// sort as Windows enumerates them and "_x" sorts after all three. A key
// folds each name it holds once, keeps its names sorted by the folded form,
// and finds a caller's name by binary search, folding the caller's name as
// the search compares it.
#pragma once

#include <algorithm>
#include <compare>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

std::wstring FoldName(std::wstring_view name);

// How a folded name orders against `name` once `name` is folded.
std::strong_ordering CompareFolded(std::wstring_view folded, std::wstring_view name);

// In entries sorted by their folded names (`foldedOf` of an entry, a
// function or a member): the first
// entry not below `name`, which is where an entry of that name belongs.
template <typename Entries, typename FoldedOf>
auto LowerBoundByName(Entries& entries, std::wstring_view name, FoldedOf foldedOf) {
  return std::lower_bound(entries.begin(), entries.end(), name, [&](const auto& entry, std::wstring_view n) {
    return CompareFolded(std::invoke(foldedOf, entry), n) < 0;
  });
}

// The entry of that name, or entries.end().
template <typename Entries, typename FoldedOf>
auto FindByName(Entries& entries, std::wstring_view name, FoldedOf foldedOf) {
  const auto found = LowerBoundByName(entries, name, foldedOf);
  return found != entries.end() && CompareFolded(std::invoke(foldedOf, *found), name) == 0 ? found : entries.end();
}

// Sorts entries by their folded names; false when two of the names fold
// alike, which a key never holds. A merge sort: names stored in the order
// of their numbers ("Key9" before "Key10") drove the introsort into its
// slower heap sort.
template <typename Entry, typename FoldedOf>
bool SortByName(std::vector<Entry>& entries, FoldedOf foldedOf) {
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    return std::invoke(foldedOf, a) < std::invoke(foldedOf, b);
  });
  return std::adjacent_find(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
           return std::invoke(foldedOf, a) == std::invoke(foldedOf, b);
         }) == entries.end();
}

}  // namespace platform::registry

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
#include <iterator>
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

// Adds `added` to `entries`, both of distinct names: one sort and one merge
// rather than one insertion each. False, leaving `entries` as they were,
// when two of the names fold alike.
template <typename Entry, typename FoldedOf>
bool MergeByName(std::vector<Entry>& entries, std::vector<Entry> added, FoldedOf foldedOf) {
  const auto byName = [&](const Entry& a, const Entry& b) {
    return std::invoke(foldedOf, a) < std::invoke(foldedOf, b);
  };
  const auto sameName = [&](const Entry& a, const Entry& b) {
    return std::invoke(foldedOf, a) == std::invoke(foldedOf, b);
  };
  std::sort(added.begin(), added.end(), byName);
  if (std::adjacent_find(added.begin(), added.end(), sameName) != added.end()) return false;
  for (const Entry& entry : added) {
    if (std::binary_search(entries.begin(), entries.end(), entry, byName)) return false;
  }
  const auto oldEnd = static_cast<std::ptrdiff_t>(entries.size());
  entries.insert(entries.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  std::inplace_merge(entries.begin(), entries.begin() + oldEnd, entries.end(), byName);
  return true;
}

}  // namespace platform::registry

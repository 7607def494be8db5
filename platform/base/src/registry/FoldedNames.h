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
#include <utility>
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

// Leaves out the entries whose names an earlier version of the hive writer
// made alike. It stored what UTF-16 cannot hold (a lone surrogate, a value
// past U+10FFFF) as U+FFFD, so that two names differing only there became
// one name twice. Neither entry has its own name any more, and which of
// them a caller means by the name left cannot be told: both are left out,
// and the rest of the key reads as it was. Names alike without U+FFFD are
// damage of another kind, which SortByName finds.
template <typename Entry, typename NameOf>
void LeaveOutNamesMadeAlike(std::vector<Entry>& entries, NameOf nameOf) {
  std::vector<std::pair<std::wstring, std::size_t>> replaced;  // folded name, place
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::wstring& name = std::invoke(nameOf, entries[i]);
    if (name.find(L'\uFFFD') != std::wstring::npos) replaced.emplace_back(FoldName(name), i);
  }
  if (replaced.size() < 2) return;
  std::sort(replaced.begin(), replaced.end());
  std::vector<bool> leftOut(entries.size());
  bool any = false;
  for (std::size_t i = 1; i < replaced.size(); ++i) {
    if (replaced[i - 1].first == replaced[i].first) {
      leftOut[replaced[i - 1].second] = leftOut[replaced[i].second] = any = true;
    }
  }
  if (!any) return;
  std::vector<Entry> kept;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!leftOut[i]) kept.push_back(std::move(entries[i]));
  }
  entries = std::move(kept);
}

}  // namespace platform::registry

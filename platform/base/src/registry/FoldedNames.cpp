/*
 * Folds names one character at a time, either into a string to keep or during a comparison, which
 * then allocates nothing.
 */
#include "registry/FoldedNames.h"

#include "text/CaseFold.h"

namespace platform::registry {

std::wstring FoldName(std::wstring_view name) {
  std::wstring folded(name);
  for (wchar_t& c : folded) c = FoldCase(c);
  return folded;
}

std::strong_ordering CompareFolded(std::wstring_view folded, std::wstring_view name) {
  const std::size_t common = std::min(folded.size(), name.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (const std::strong_ordering order = folded[i] <=> FoldCase(name[i]); order != 0) return order;
  }
  // With the common part equal, the shorter name comes first: "KEY" before "KEY1".
  return folded.size() <=> name.size();
}

}  // namespace platform::registry

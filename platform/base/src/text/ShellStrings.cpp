/*
 * Copies and compares terminated wide strings, accepting null.
 */
#include <cstring>
#include <string_view>

#include "platform/WinMemory.h"
#include "platform/WinShellStrings.h"

LPWSTR StrDupW(LPCWSTR text) {
  if (text == nullptr) return nullptr;
  // Counts the terminator: "ab" takes three WCHARs.
  const std::size_t bytes = (std::wstring_view(text).size() + 1) * sizeof(WCHAR);
  auto* copy = static_cast<LPWSTR>(LocalAlloc(LMEM_FIXED, bytes));
  if (copy != nullptr) std::memcpy(copy, text, bytes);
  return copy;
}

int StrCmpW(LPCWSTR first, LPCWSTR second) {
  // Null sorts before a string and equals null: null against "a" gives 0 - 1 = -1.
  if (first == nullptr || second == nullptr) return (first != nullptr) - (second != nullptr);
  const auto order = std::wstring_view(first) <=> std::wstring_view(second);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

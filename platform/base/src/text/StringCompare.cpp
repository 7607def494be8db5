/*
 * Compares two wide strings by character value, folding case on request and using no locale's
 * sorting order.
 */
#include <algorithm>
#include <string_view>

#include "text/CaseFold.h"
#include "platform/WinError.h"
#include "platform/WinText.h"

int CompareStringOrdinal(LPCWSTR first, int firstCount, LPCWSTR second, int secondCount,
                         BOOL ignoreCase) {
  // A count of -1 means terminated, while 0 is a valid empty string. The returned 0 marks failure,
  // as the three results are nonzero.
  if (first == nullptr || second == nullptr || firstCount < -1 || secondCount < -1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::wstring_view a =
      firstCount == -1 ? std::wstring_view(first) : std::wstring_view(first, firstCount);
  const std::wstring_view b =
      secondCount == -1 ? std::wstring_view(second) : std::wstring_view(second, secondCount);
  const auto fold = [ignoreCase](wchar_t c) { return ignoreCase ? platform::FoldCase(c) : c; };
  // A prefix sorts first: "ab" is less than "abc".
  const auto order = std::lexicographical_compare_three_way(
      a.begin(), a.end(), b.begin(), b.end(),
      [&](wchar_t x, wchar_t y) { return fold(x) <=> fold(y); });
  if (order < 0) return CSTR_LESS_THAN;
  return order == 0 ? CSTR_EQUAL : CSTR_GREATER_THAN;
}

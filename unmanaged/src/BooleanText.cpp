#include "BooleanText.h"

#include <algorithm>

#include "unmanaged/FrameworkTexts.h"

namespace zandrel {

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Whether the digits at the start of the text, after an optional sign, are
// not all zeros; nothing without a digit there. A number of any length is a
// number: only its being zero matters.
std::optional<bool> ParseIntegerIsNonZero(std::wstring_view text) {
  if (!text.empty() && (text.front() == L'+' || text.front() == L'-')) text.remove_prefix(1);
  const auto digitsEnd = std::find_if_not(text.begin(), text.end(), IsDigit);
  if (digitsEnd == text.begin()) return std::nullopt;
  return std::any_of(text.begin(), digitsEnd, [](wchar_t c) { return c != L'0'; });
}

}  // namespace

std::optional<bool> ParseBooleanText(std::wstring_view text) {
  // The white space of the classic locale.
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(L" \t\n\v\f\r")));
  if (text.starts_with(texts::kTrue)) return true;
  if (text.starts_with(texts::kFalse)) return false;
  return ParseIntegerIsNonZero(text);
}

}  // namespace zandrel

#include "registry/BooleanText.h"

#include <algorithm>

#include "unmanaged/exceptions/FrameworkTexts.h"

namespace zandrel {

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The white space of the classic locale.
std::wstring_view SkipWhiteSpace(std::wstring_view text) {
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(L" \t\n\v\f\r")));
  return text;
}

}  // namespace

std::optional<bool> ParseBooleanText(std::wstring_view text) {
  text = SkipWhiteSpace(text);
  if (text.starts_with(texts::kTrue)) return true;
  if (text.starts_with(texts::kFalse)) return false;
  return LeadingIntegerIsNonZero(text);
}

// A number of any length is a number: only its being zero matters.
std::optional<bool> LeadingIntegerIsNonZero(std::wstring_view text) {
  text = SkipWhiteSpace(text);
  if (!text.empty() && (text.front() == L'+' || text.front() == L'-')) text.remove_prefix(1);
  const auto digitsEnd = std::find_if_not(text.begin(), text.end(), IsDigit);
  if (digitsEnd == text.begin()) return std::nullopt;
  return std::any_of(text.begin(), digitsEnd, [](wchar_t c) { return c != L'0'; });
}

}  // namespace zandrel

#include "unmanaged/text/TextConversions.h"

#include <charconv>

#include "logging/WideToNarrow.h"

namespace zandrel {

namespace {

// Decimal digits of any integer; to_chars cannot fail with room for the
// longest value, so no error text is needed.
template <typename Char, typename Integer>
std::basic_string<Char> Decimal(Integer value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::basic_string<Char>(digits, end);
}

}  // namespace

std::string ToNarrow(const std::wstring& text) {
  logging::WideToNarrow narrow(text.c_str());
  return narrow.data() != nullptr ? std::string(narrow.data(), narrow.size()) : std::string();
}

std::wstring WidenString(std::string_view text) {
  std::wstring wide(text.size(), L'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Sign-extend to 16 bits, the width of the code unit this widening
    // produces, so that 0xE9 becomes 0xFFE9.
    const auto unit = static_cast<std::uint16_t>(static_cast<std::int8_t>(text[i]));
    wide[i] = static_cast<wchar_t>(unit);
  }
  return wide;
}

std::wstring ToWide(const char* text) {
  return text != nullptr ? WidenString(text) : std::wstring();
}

std::wstring IntToWString(std::int32_t value) { return Decimal<wchar_t>(value); }

std::string IntToString(std::int32_t value) { return Decimal<char>(value); }

std::wstring UInt64ToWString(std::uint64_t value) { return Decimal<wchar_t>(value); }

}  // namespace zandrel

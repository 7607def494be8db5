/*
 * Converts whole strings by looping over the one-code-point coders, whose pos always moves
 * forward, so each loop ends. The UTF-8 conversions give up at the first ill-formed value, while
 * the UTF-16 ones substitute U+FFFD and carry on. Stored bytes pass through a temporary UTF-16
 * string in both directions.
 */
#include "text/WideStrings.h"

#include "text/Utf.h"

namespace platform {

namespace {

std::u16string WideToUtf16(std::wstring_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = utf::DecodeUtf32(text.data(), text.size(), pos);
    if (c == utf::kInvalid) c = utf::kReplacement;
    char16_t units[2];
    out.append(units, utf::EncodeUtf16(c, units));
  }
  return out;
}

std::wstring Utf16ToWide(std::u16string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = utf::DecodeUtf16(text.data(), text.size(), pos);
    out += static_cast<wchar_t>(c == utf::kInvalid ? utf::kReplacement : c);
  }
  return out;
}

}  // namespace

std::optional<std::string> WideToUtf8(std::wstring_view text) {
  std::string out;
  // Only a lower bound, as a character can take up to four bytes; append grows the string when
  // needed. Empty text gives an empty string, not nullopt.
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = utf::DecodeUtf32(text.data(), text.size(), pos);
    if (c == utf::kInvalid) return std::nullopt;
    char bytes[4];
    out.append(bytes, utf::EncodeUtf8(c, bytes));
  }
  return out;
}

std::optional<std::wstring> Utf8ToWide(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = utf::DecodeUtf8(bytes, text.size(), pos);
    if (c == utf::kInvalid) return std::nullopt;
    out += static_cast<wchar_t>(c);
  }
  return out;
}

std::vector<std::uint8_t> WideToUtf16Bytes(std::wstring_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : WideToUtf16(text)) {
    // Low byte first whatever the host's byte order: U+20AC is stored as AC 20.
    bytes.push_back(static_cast<std::uint8_t>(unit));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

std::wstring Utf16BytesToWide(std::span<const std::uint8_t> bytes) {
  // The division rounds down, which keeps index 2 * i + 1 in range: five bytes make two units and
  // the highest index read is 3.
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  return Utf16ToWide(units);
}

}  // namespace platform

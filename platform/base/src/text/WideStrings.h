// Conversions of wide text (wchar_t, one code point per unit) to and from the
// UTF-8 of host names and the UTF-16 of stored text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// nullopt when the text holds a value that is no Unicode scalar value.
std::optional<std::string> WideToUtf8(std::wstring_view text);
// nullopt for ill-formed UTF-8.
std::optional<std::wstring> Utf8ToWide(std::string_view text);

// Text stored as UTF-16LE bytes. Values that are no Unicode scalar values
// become U+FFFD, and so do unpaired surrogates on the way back; an odd last
// byte is dropped.
std::vector<std::uint8_t> WideToUtf16Bytes(std::wstring_view text);
std::wstring Utf16BytesToWide(std::span<const std::uint8_t> bytes);

}  // namespace platform

// Conversions of wide text (wchar_t, one code point per unit) to and from the
// UTF-8 of host names and the UTF-16 of stored text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// nullopt when the text holds a value that is no Unicode scalar value.
std::optional<std::string> WideToUtf8(std::wstring_view text);
// nullopt for ill-formed UTF-8.
std::optional<std::wstring> Utf8ToWide(std::string_view text);

// Values that are no Unicode scalar values become U+FFFD.
std::u16string WideToUtf16(std::wstring_view text);
// Unpaired surrogates become U+FFFD.
std::wstring Utf16ToWide(std::u16string_view text);

}  // namespace platform

// The small text conversions that message ids, named values, log texts and
// file names pass through. Narrow text is UTF-8. None of them fails on bad
// input; only a lack of memory throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zandrel {

// The wide text up to its first NUL as UTF-8, converted the way log
// statements convert wide text; empty when any character cannot be
// converted.
std::string ToNarrow(const std::wstring& text);

// Widens byte by byte, without a code page: bytes 0x00 to 0x7F keep their
// value and bytes 0x80 to 0xFF, taken as signed, become the UTF-16 code units
// 0xFF80 to 0xFFFF. Text beyond ASCII is therefore not decoded as UTF-8;
// message ids and function names, which go through here, are ASCII.
std::wstring WidenString(std::string_view text);

// WidenString of a terminated text; a null text gives an empty string.
std::wstring ToWide(const char* text);

// Signed and unsigned decimal texts.
std::wstring IntToWString(std::int32_t value);
std::string IntToString(std::int32_t value);
std::wstring UInt64ToWString(std::uint64_t value);

}  // namespace zandrel

// Decoding and encoding of UTF-8, UTF-16 and UTF-32 one code point at a time.
// Ill-formed input decodes to kInvalid so that each caller decides between
// replacing it and failing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::utf {

inline constexpr char32_t kInvalid = 0xFFFFFFFFu;
inline constexpr char32_t kReplacement = 0xFFFD;

constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
constexpr bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && !IsSurrogate(c); }

// Decodes the code point at text[pos] (pos < length) and advances pos. An
// ill-formed sequence yields kInvalid and advances over its maximal subpart,
// so that each bad subpart counts as one replacement.
char32_t DecodeUtf8(const unsigned char* text, std::size_t length, std::size_t& pos);

inline char32_t DecodeUtf16(const char16_t* text, std::size_t length, std::size_t& pos) {
  const char32_t lead = text[pos++];
  if (!IsSurrogate(lead)) return lead;
  if (lead >= 0xDC00 || pos == length) return kInvalid;
  const char32_t trail = text[pos];
  if (trail < 0xDC00 || trail > 0xDFFF) return kInvalid;
  ++pos;
  return 0x10000 + ((lead - 0xD800) << 10) + (trail - 0xDC00);
}

inline char32_t DecodeUtf32(const wchar_t* text, std::size_t /*length*/, std::size_t& pos) {
  const char32_t c = static_cast<char32_t>(text[pos++]);
  return IsScalarValue(c) ? c : kInvalid;
}

// Number of UTF-8 bytes of a scalar value.
constexpr std::size_t Utf8Length(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Writes the UTF-8 bytes of a scalar value; returns their count.
std::size_t EncodeUtf8(char32_t c, char* out);

constexpr std::size_t Utf16Length(char32_t c) { return c < 0x10000 ? 1 : 2; }

inline std::size_t EncodeUtf16(char32_t c, char16_t* out) {
  if (c < 0x10000) {
    out[0] = static_cast<char16_t>(c);
    return 1;
  }
  c -= 0x10000;
  out[0] = static_cast<char16_t>(0xD800 + (c >> 10));
  out[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  return 2;
}

}  // namespace platform::utf

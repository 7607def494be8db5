/*
 * Converts between UTF-8 bytes and code points, one code point per call. The decoder lets the lead
 * byte fix the sequence length and the range of the second byte, then folds in six bits per
 * continuation byte. The encoder chooses the length by magnitude and checks nothing, so callers
 * must pass a scalar value and room for up to four bytes.
 */
#include "text/Utf.h"

namespace platform::utf {

namespace {

constexpr bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

char32_t DecodeUtf8(const unsigned char* text, std::size_t length, std::size_t& pos) {
  const unsigned char lead = text[pos++];
  if (lead < 0x80) return lead;

  std::size_t trailing;
  char32_t value;
  // The bounds of the first continuation byte exclude overlong forms,
  // surrogates and values above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kInvalid;
  }

  for (std::size_t i = 0; i < trailing; ++i) {
    if (pos == length) return kInvalid;
    const unsigned char b = text[pos];
    const bool inRange = i == 0 ? (b >= low && b <= high) : IsContinuation(b);
    // The offending byte stays unread and starts the next call: E2 82 41 yields kInvalid, then
    // 'A'.
    if (!inRange) return kInvalid;
    // For E2 82 AC, value goes from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (b & 0x3F);
    ++pos;
  }
  return value;
}

std::size_t EncodeUtf8(char32_t c, char* out) {
  auto byte = [](char32_t v) { return static_cast<char>(static_cast<unsigned char>(v)); };
  if (c < 0x80) {
    out[0] = byte(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = byte(0xC0 | (c >> 6));
    out[1] = byte(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = byte(0xE0 | (c >> 12));
    out[1] = byte(0x80 | ((c >> 6) & 0x3F));
    out[2] = byte(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = byte(0xF0 | (c >> 18));
  out[1] = byte(0x80 | ((c >> 12) & 0x3F));
  out[2] = byte(0x80 | ((c >> 6) & 0x3F));
  out[3] = byte(0x80 | (c & 0x3F));
  return 4;
}

}  // namespace platform::utf

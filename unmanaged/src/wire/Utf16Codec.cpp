#include "wire/Utf16Codec.h"

#include "unmanaged/wire/WireFormat.h"

namespace zandrel::wire_detail {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr std::uint16_t kLeadBase = 0xD800;
constexpr std::uint16_t kTrailBase = 0xDC00;

constexpr bool IsLead(std::uint16_t unit) { return unit >= kLeadBase && unit < kTrailBase; }
constexpr bool IsTrail(std::uint16_t unit) { return unit >= kTrailBase && unit <= 0xDFFF; }

// A value beyond Unicode has no UTF-16 form. wchar_t is signed here, so a
// negative value is one of them.
constexpr char32_t WireCodePoint(wchar_t c) {
  const auto point = static_cast<char32_t>(static_cast<std::uint32_t>(c));
  return point > kLastCodePoint ? kReplacement : point;
}

// Hands each character that the code units stand for to emit: a surrogate
// pair as one code point, any other unit, an unpaired surrogate included, as
// its own value.
template <typename Emit>
void WalkUtf16(WireView utf16, Emit emit) {
  nbase::ByteReader units(utf16);
  std::uint16_t unit = 0;
  while (units.ReadU16(unit)) {
    std::uint16_t trail = 0;
    const std::uint64_t afterLead = units.Position();
    if (IsLead(unit) && units.ReadU16(trail)) {
      if (IsTrail(trail)) {
        emit(kFirstSupplementary + ((char32_t{unit} - kLeadBase) << 10) + (trail - kTrailBase));
        continue;
      }
      units.Seek(afterLead);
    }
    emit(char32_t{unit});
  }
}

}  // namespace

std::uint64_t Utf16Length(std::wstring_view text) noexcept {
  std::uint64_t units = 0;
  for (const wchar_t c : text) units += WireCodePoint(c) >= kFirstSupplementary ? 2 : 1;
  return units;
}

void EncodeUtf16(std::wstring_view text, nbase::ByteWriter& writer) noexcept {
  for (const wchar_t c : text) {
    char32_t point = WireCodePoint(c);
    if (point < kFirstSupplementary) {
      writer.PutU16(static_cast<std::uint16_t>(point));
      continue;
    }
    point -= kFirstSupplementary;
    writer.PutU16(static_cast<std::uint16_t>(kLeadBase + (point >> 10)));
    writer.PutU16(static_cast<std::uint16_t>(kTrailBase + (point & 0x3FF)));
  }
}

std::size_t DecodedLength(WireView utf16) noexcept {
  std::size_t length = 0;
  WalkUtf16(utf16, [&length](char32_t) { ++length; });
  return length;
}

void DecodeUtf16(WireView utf16, wchar_t* out) noexcept {
  WalkUtf16(utf16, [&out](char32_t point) { *out++ = static_cast<wchar_t>(point); });
}

}  // namespace zandrel::wire_detail

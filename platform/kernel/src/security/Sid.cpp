/*
 * Converts security identifiers between their binary form and their text. Read takes bytes and
 * Parse takes text or an alias, and both return a SID only after checking it. From then on the
 * second byte, the number of sub-authorities, decides how much of the fixed array counts for
 * length, comparison and Text. The digit parser behind Parse also serves ParseNumber, which reads
 * access masks and group attributes.
 */
#include "security/Sid.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <limits>

#include "bytes/ByteCursor.h"

namespace platform::kernel {

namespace {

constexpr std::uint8_t kRevision = 1;
constexpr std::uint64_t kMaxAuthority = (std::uint64_t{1} << 48) - 1;

struct Alias {
  std::wstring_view name;
  std::wstring_view text;
};
constexpr Alias kAliases[] = {
    {L"WD", sids::kEveryone},
    {L"SY", sids::kLocalSystem},
    {L"LS", sids::kLocalService},
    {L"BA", sids::kAdministrators},
};

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

int HexDigit(wchar_t c) {
  if (IsDigit(c)) return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// Digits in base 10 or 16 up to `limit`; nullopt for anything else.
std::optional<std::uint64_t> ParseDigits(std::wstring_view digits, unsigned base,
                                         std::uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (wchar_t c : digits) {
    const int digit = base == 16 ? HexDigit(c) : (IsDigit(c) ? c - L'0' : -1);
    if (digit < 0) return std::nullopt;
    // Dividing the limit avoids overflowing the product. With base 10 and limit 4294967295, a
    // value of 429496729 may still take the digit 5, but a 6 is refused.
    if (value > (limit - static_cast<std::uint64_t>(digit)) / base) return std::nullopt;
    value = value * base + static_cast<std::uint64_t>(digit);
  }
  return value;
}

std::optional<std::uint64_t> ParseValue(std::wstring_view text, std::uint64_t limit) {
  if (text.starts_with(L"0x") || text.starts_with(L"0X")) {
    return ParseDigits(text.substr(2), 16, limit);
  }
  return ParseDigits(text, 10, limit);
}

}  // namespace

std::optional<std::uint32_t> ParseNumber(std::wstring_view text) {
  const auto value = ParseValue(text, std::numeric_limits<std::uint32_t>::max());
  if (!value) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

std::optional<Sid> Sid::Read(std::span<const std::uint8_t> bytes) {
  nbase::ByteReader reader(bytes);
  std::uint8_t revision = 0;
  std::uint8_t count = 0;
  if (!reader.ReadU8(revision) || !reader.ReadU8(count)) return std::nullopt;
  if (revision != kRevision || count > kMaxSubAuthorities) return std::nullopt;

  Sid sid;
  const std::uint8_t* all = nullptr;
  // The length counts from the revision byte, so the reader returns to the start first. A count of
  // 2 needs 16 bytes: fewer fail here, and bytes beyond them are ignored.
  if (!reader.Seek(0) || !reader.ReadBytes(SidLength(count), all)) return std::nullopt;
  std::copy_n(all, SidLength(count), sid.bytes_.begin());
  return sid;
}

std::optional<Sid> Sid::ReadAt(const void* bytes) {
  if (bytes == nullptr) return std::nullopt;
  const auto* header = static_cast<const std::uint8_t*>(bytes);
  // The count byte sets the span before it is checked. A count of 200 gives 808 bytes, but Read
  // refuses it after the first two.
  return Read({header, SidLength(header[1])});
}

std::optional<Sid> Sid::Parse(std::wstring_view text) {
  for (const Alias& alias : kAliases) {
    // The full text replaces the alias and takes the same path as any other SID. Names must match
    // exactly, so "wd" fails at the prefix check.
    if (text == alias.name) text = alias.text;
  }
  if (!text.starts_with(L"S-")) return std::nullopt;
  text.remove_prefix(2);

  // The fields between the dashes: revision, authority, sub-authorities.
  std::array<std::wstring_view, 2 + kMaxSubAuthorities> fields;
  std::size_t count = 0;
  for (;;) {
    // There is room for 17 fields; this test comes before the store so that an 18th cannot be
    // written behind the array.
    if (count == fields.size()) return std::nullopt;
    const std::size_t dash = text.find(L'-');
    fields[count++] = text.substr(0, dash);
    if (dash == std::wstring_view::npos) break;
    text.remove_prefix(dash + 1);
  }
  // At least one sub-authority is required here, while Read also accepts a SID with none. A
  // trailing dash yields an empty last field, which is refused here or by the digit parser.
  if (count < 3 || ParseDigits(fields[0], 10, kRevision) != kRevision) return std::nullopt;
  const auto authority = ParseValue(fields[1], kMaxAuthority);
  if (!authority) return std::nullopt;

  const std::size_t subAuthorities = count - 2;
  Sid sid;
  // The header is big-endian, for the 48-bit authority; the sub-authorities
  // behind it are little-endian.
  nbase::ByteWriter header(sid.bytes_.data(), kSidHeaderBytes, nbase::ByteOrder::kBigEndian);
  header.PutU8(kRevision);
  header.PutU8(static_cast<std::uint8_t>(subAuthorities));
  // Authority 5 is stored as a high part of 0 and a low part of 5, so only the last of its six
  // bytes is set.
  header.PutU16(static_cast<std::uint16_t>(*authority >> 32));
  header.PutU32(static_cast<std::uint32_t>(*authority));
  nbase::ByteWriter body(sid.bytes_.data() + kSidHeaderBytes, 4 * subAuthorities);
  for (std::size_t i = 2; i < count; ++i) {
    const auto value = ParseDigits(fields[i], 10, std::numeric_limits<std::uint32_t>::max());
    if (!value) return std::nullopt;
    body.PutU32(static_cast<std::uint32_t>(*value));
  }
  return sid;
}

std::wstring Sid::Text() const {
  nbase::ByteReader header(Bytes().first(kSidHeaderBytes), nbase::ByteOrder::kBigEndian);
  std::uint8_t revision = 0;
  std::uint8_t count = 0;
  std::uint16_t authorityHigh = 0;
  std::uint32_t authorityLow = 0;
  header.ReadU8(revision);
  header.ReadU8(count);
  header.ReadU16(authorityHigh);
  header.ReadU32(authorityLow);

  std::wstring text = L"S-" + std::to_wstring(revision) + L'-';
  if (authorityHigh == 0) {
    text += std::to_wstring(authorityLow);
  } else {
    // "0x", 12 digits and the terminating null take 15 of the 16 characters.
    wchar_t hex[16];
    std::swprintf(hex, std::size(hex), L"0x%04X%08X", unsigned{authorityHigh}, authorityLow);
    text += hex;
  }
  nbase::ByteReader body(Bytes().subspan(kSidHeaderBytes));
  // Bytes ends at the SID's own length, so the loop stops there and the unused tail of the array
  // never shows up as sub-authorities.
  for (std::uint32_t subAuthority = 0; body.ReadU32(subAuthority);) {
    text += L'-' + std::to_wstring(subAuthority);
  }
  return text;
}

bool Sid::operator==(const Sid& other) const { return std::ranges::equal(Bytes(), other.Bytes()); }

}  // namespace platform::kernel

/*
 * Writes and reads the basic wire values: fixed-width numbers, counted strings and vectors, lists
 * and maps. The counted forms put an 8-byte element count first and the elements behind it.
 * Running the same writer in a sizing pass adds up the length without storing anything. Readers
 * must take values in the order they were written, since the shared cursor alone carries the
 * position from one call to the next.
 */
#include <algorithm>
#include <limits>
#include <utility>

#include "unmanaged/wire/WireFormat.h"
#include "wire/Utf16Codec.h"
#include "wire/WireCursor.h"

namespace zandrel {

using wire_detail::CursorReader;
using wire_detail::ReadCount;
using wire_detail::ReserveBytes;
using wire_detail::WireCount;

namespace {

constexpr std::uint32_t kAllOnesSize = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kAllOnesU64 = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kSizeValueBytes = 8;
constexpr std::uint64_t kUtf16UnitBytes = 2;
constexpr std::uint64_t kInt32Bytes = 4;

// The count and the bytes of that many elements behind it.
WireView ReadCountedBytes(WireView buffer, std::uint64_t& cursor, std::uint64_t elementSize) {
  const std::uint32_t count = ReadCount(buffer, cursor, elementSize);
  // ReadCount has already moved the cursor past the count, so this second reader starts at the
  // first element.
  return CursorReader(buffer, cursor).TakeBytes(count * elementSize);
}

}  // namespace

void WriteU64(std::uint64_t value, WireBuffer buffer, std::uint64_t& cursor) {
  if (auto writer = ReserveBytes(buffer, cursor, sizeof value)) writer->PutU64(value);
}

void WriteSize(std::uint32_t value, WireBuffer buffer, std::uint64_t& cursor) {
  // The 32-bit all-ones value becomes 64 one bits instead of being zero-extended; another value,
  // such as 5, stays the same number in 8 bytes.
  WriteU64(value == kAllOnesSize ? kAllOnesU64 : value, buffer, cursor);
}

void WriteInt32(std::int32_t value, WireBuffer buffer, std::uint64_t& cursor) {
  if (auto writer = ReserveBytes(buffer, cursor, sizeof value)) {
    writer->PutU32(static_cast<std::uint32_t>(value));
  }
}

void WriteByte(std::uint8_t value, WireBuffer buffer, std::uint64_t& cursor) {
  if (auto writer = ReserveBytes(buffer, cursor, sizeof value)) writer->PutU8(value);
}

void WriteBool(bool value, WireBuffer buffer, std::uint64_t& cursor) {
  WriteByte(value ? 1 : 0, buffer, cursor);
}

void WriteString(std::string_view value, WireBuffer buffer, std::uint64_t& cursor) {
  WriteByteVector({reinterpret_cast<const std::uint8_t*>(value.data()), value.size()}, buffer,
                  cursor);
}

void WriteWString(std::wstring_view value, WireBuffer buffer, std::uint64_t& cursor) {
  // The prefix counts UTF-16 units, not bytes or wchar_t elements, and has to be known before the
  // space is reserved. For "abc" it is 3, and the string takes 8 + 3 * 2 = 14 bytes.
  const std::uint32_t units = WireCount(wire_detail::Utf16Length(value));
  WriteSize(units, buffer, cursor);
  if (auto writer = ReserveBytes(buffer, cursor, units * kUtf16UnitBytes)) {
    wire_detail::EncodeUtf16(value, *writer);
  }
}

void WriteByteVector(std::span<const std::uint8_t> value, WireBuffer buffer,
                     std::uint64_t& cursor) {
  WriteSize(WireCount(value.size()), buffer, cursor);
  WriteRaw(value, buffer, cursor);
}

void WriteInt32Vector(std::span<const std::int32_t> value, WireBuffer buffer,
                      std::uint64_t& cursor) {
  WriteSize(WireCount(value.size()), buffer, cursor);
  if (auto writer = ReserveBytes(buffer, cursor, value.size() * kInt32Bytes)) {
    for (const std::int32_t element : value) writer->PutU32(static_cast<std::uint32_t>(element));
  }
}

void WriteWStringMap(const ValueMap& value, WireBuffer buffer, std::uint64_t& cursor) {
  WriteSize(WireCount(value.size()), buffer, cursor);
  // Keys and texts alternate, each with its own count. A map with the one entry "a" to "bc" takes
  // 8 + (8 + 2) + (8 + 4) = 30 bytes.
  for (const auto& [key, text] : value) {
    WriteWString(key, buffer, cursor);
    WriteWString(text, buffer, cursor);
  }
}

void WriteWStringList(std::span<const std::wstring> value, WireBuffer buffer,
                      std::uint64_t& cursor) {
  WriteSize(WireCount(value.size()), buffer, cursor);
  for (const std::wstring& text : value) WriteWString(text, buffer, cursor);
}

// Puts no length on the wire, so the reading side has to know it beforehand; ReadRaw takes it from
// the size of its destination.
void WriteRaw(std::span<const std::uint8_t> bytes, WireBuffer buffer, std::uint64_t& cursor) {
  if (auto writer = ReserveBytes(buffer, cursor, bytes.size())) {
    writer->PutBytes(bytes.data(), bytes.size());
  }
}

void ReadU64(WireView buffer, std::uint64_t& cursor, std::uint64_t& value) {
  value = CursorReader(buffer, cursor).Take<std::uint64_t>();
}

void ReadSize(WireView buffer, std::uint64_t& cursor, std::uint32_t& value) {
  // Narrowing keeps the low 32 bits, which turns the 64 one bits from WriteSize back into the
  // 32-bit all-ones value.
  value = static_cast<std::uint32_t>(CursorReader(buffer, cursor).Take<std::uint64_t>());
}

void ReadInt32(WireView buffer, std::uint64_t& cursor, std::int32_t& value) {
  value = static_cast<std::int32_t>(CursorReader(buffer, cursor).Take<std::uint32_t>());
}

void ReadByte(WireView buffer, std::uint64_t& cursor, std::uint8_t& value) {
  value = CursorReader(buffer, cursor).Take<std::uint8_t>();
}

void ReadBool(WireView buffer, std::uint64_t& cursor, bool& value) {
  value = CursorReader(buffer, cursor).Take<std::uint8_t>() != 0;
}

void ReadString(WireView buffer, std::uint64_t& cursor, std::string& value) {
  const WireView bytes = ReadCountedBytes(buffer, cursor, 1);
  value.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void ReadByteVector(WireView buffer, std::uint64_t& cursor, std::vector<std::uint8_t>& value) {
  const WireView bytes = ReadCountedBytes(buffer, cursor, 1);
  value.assign(bytes.begin(), bytes.end());
}

void ReadInt32Vector(WireView buffer, std::uint64_t& cursor, std::vector<std::int32_t>& value) {
  nbase::ByteReader elements(ReadCountedBytes(buffer, cursor, kInt32Bytes));
  // The view holds count * 4 bytes, so the division is exact and the reads below cannot run out:
  // 12 bytes give 3 elements.
  value.resize(elements.Size() / kInt32Bytes);
  for (std::int32_t& element : value) {
    std::uint32_t bits = 0;
    elements.ReadU32(bits);
    element = static_cast<std::int32_t>(bits);
  }
}

void ReadWStringMap(WireView buffer, std::uint64_t& cursor, ValueMap& value) {
  // An entry takes at least 16 bytes, the counts of two empty strings. If this throws, the map
  // keeps its old content; a refusal inside the loop leaves the entries read so far.
  const std::uint32_t count = ReadCount(buffer, cursor, 2 * kSizeValueBytes);
  value.clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    std::wstring key;
    std::wstring text;
    ReadWString(buffer, cursor, key);
    ReadWString(buffer, cursor, text);
    // For a repeated key the last text wins.
    value.insert_or_assign(std::move(key), std::move(text));
  }
}

void ReadWStringList(WireView buffer, std::uint64_t& cursor, std::vector<std::wstring>& value) {
  const std::uint32_t count = ReadCount(buffer, cursor, kSizeValueBytes);
  value.clear();
  for (std::uint32_t i = 0; i < count; ++i) ReadWString(buffer, cursor, value.emplace_back());
}

void ReadRaw(WireView buffer, std::uint64_t& cursor, std::span<std::uint8_t> destination) {
  // Taken before the copy, so a refused read leaves the destination unchanged.
  const WireView bytes = CursorReader(buffer, cursor).TakeBytes(destination.size());
  std::copy(bytes.begin(), bytes.end(), destination.begin());
}

namespace wire_detail {

WireView ReadUtf16Bytes(WireView buffer, std::uint64_t& cursor) {
  return ReadCountedBytes(buffer, cursor, kUtf16UnitBytes);
}

}  // namespace wire_detail

}  // namespace zandrel

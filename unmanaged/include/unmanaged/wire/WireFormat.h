// The serialiser primitives of everything that crosses the logon service's
// message buffer and of the plain text of the settings files.
//
// Every value is little-endian and follows the one before it without padding
// or terminator. Counts and indexes travel as size values: a u64 holding the
// 32-bit value zero-extended, except the all-ones value, which is written as
// eight 0xFF bytes; a reader keeps the low 32 bits. Wide text travels as
// UTF-16 code units whatever the width of wchar_t.
//
// Writers take (value, buffer, cursor) and readers (buffer, cursor,
// destination); the cursor is the offset into the buffer and moves over what
// was written or read. A writer given WireBuffer::SizingPass() writes nothing
// and only advances the cursor: a first pass over the values sizes the buffer
// that a second pass fills.
//
// The bytes come from another process or from a file: a reader refuses a
// count or length that runs past the end of its buffer with an
// IPCUnexpectedDataException before it reserves or copies anything, and a
// writer refuses a value that does not fit its buffer with an IPCException
// (reason 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "unmanaged/exceptions/Message.h"

namespace zandrel {

// The buffer a reader reads.
using WireView = std::span<const std::uint8_t>;

// The buffer a writer fills, or none for a sizing pass. The sizing pass is a
// value of its own, so that an empty buffer is refused like any other that
// is too small.
class WireBuffer {
 public:
  WireBuffer(std::span<std::uint8_t> bytes) noexcept : bytes_(bytes) {}
  WireBuffer(std::vector<std::uint8_t>& bytes) noexcept : bytes_(bytes) {}

  // Writes nothing: the writers only advance the cursor.
  static WireBuffer SizingPass() noexcept { return WireBuffer(); }

  bool IsSizingPass() const noexcept { return sizing_; }
  std::uint8_t* data() const noexcept { return bytes_.data(); }
  std::size_t size() const noexcept { return bytes_.size(); }
  // Readers read what was written, and credentials are read from a buffer
  // that they wipe.
  operator WireView() const noexcept { return bytes_; }

 private:
  WireBuffer() noexcept : sizing_(true) {}

  std::span<std::uint8_t> bytes_;
  bool sizing_ = false;
};

void WriteU64(std::uint64_t value, WireBuffer buffer, std::uint64_t& cursor);
void WriteSize(std::uint32_t value, WireBuffer buffer, std::uint64_t& cursor);
void WriteInt32(std::int32_t value, WireBuffer buffer, std::uint64_t& cursor);
void WriteByte(std::uint8_t value, WireBuffer buffer, std::uint64_t& cursor);
void WriteBool(bool value, WireBuffer buffer, std::uint64_t& cursor);
void WriteString(std::string_view value, WireBuffer buffer, std::uint64_t& cursor);
// A character beyond U+10FFFF has no UTF-16 form and is written as U+FFFD.
void WriteWString(std::wstring_view value, WireBuffer buffer, std::uint64_t& cursor);
void WriteByteVector(std::span<const std::uint8_t> value, WireBuffer buffer, std::uint64_t& cursor);
void WriteInt32Vector(std::span<const std::int32_t> value, WireBuffer buffer,
                      std::uint64_t& cursor);
// The pairs in the map's order, which is that of the keys' UTF-16 code units.
void WriteWStringMap(const ValueMap& value, WireBuffer buffer, std::uint64_t& cursor);
void WriteWStringList(std::span<const std::wstring> value, WireBuffer buffer,
                      std::uint64_t& cursor);
// A fixed number of bytes without a count.
void WriteRaw(std::span<const std::uint8_t> bytes, WireBuffer buffer, std::uint64_t& cursor);

void ReadU64(WireView buffer, std::uint64_t& cursor, std::uint64_t& value);
void ReadSize(WireView buffer, std::uint64_t& cursor, std::uint32_t& value);
void ReadInt32(WireView buffer, std::uint64_t& cursor, std::int32_t& value);
void ReadByte(WireView buffer, std::uint64_t& cursor, std::uint8_t& value);
// Any byte but 0 is true.
void ReadBool(WireView buffer, std::uint64_t& cursor, bool& value);
// Strings and vectors are replaced as a whole.
void ReadString(WireView buffer, std::uint64_t& cursor, std::string& value);
void ReadByteVector(WireView buffer, std::uint64_t& cursor, std::vector<std::uint8_t>& value);
void ReadInt32Vector(WireView buffer, std::uint64_t& cursor, std::vector<std::int32_t>& value);
// Cleared, then filled pair by pair: a key that comes twice keeps the later
// value.
void ReadWStringMap(WireView buffer, std::uint64_t& cursor, ValueMap& value);
// Cleared, then appended to in the order sent.
void ReadWStringList(WireView buffer, std::uint64_t& cursor, std::vector<std::wstring>& value);
// Exactly as many bytes as the destination holds.
void ReadRaw(WireView buffer, std::uint64_t& cursor, std::span<std::uint8_t> destination);

namespace wire_detail {

// The size value of a count, refused when it needs more than 32 bits.
std::uint32_t WireCount(std::size_t count);

// Reads a size value and refuses it when that many elements of at least
// minimumElementSize bytes each cannot fit behind it.
std::uint32_t ReadCount(WireView buffer, std::uint64_t& cursor, std::uint64_t minimumElementSize);

// Reads the count of a wide string and hands out its UTF-16LE bytes.
WireView ReadUtf16Bytes(WireView buffer, std::uint64_t& cursor);
// The number of wchar_t that the UTF-16LE bytes decode to, and the decoding.
// A surrogate pair becomes one character; an unpaired surrogate stays the
// code unit it is, so that the text goes back on the wire as it came.
std::size_t DecodedLength(WireView utf16) noexcept;
void DecodeUtf16(WireView utf16, wchar_t* out) noexcept;

}  // namespace wire_detail

// A wide string into any wide string, passwords' wiping strings included:
// the characters are decoded straight into the destination's storage.
template <typename Allocator>
void ReadWString(WireView buffer, std::uint64_t& cursor,
                 std::basic_string<wchar_t, std::char_traits<wchar_t>, Allocator>& value) {
  const WireView utf16 = wire_detail::ReadUtf16Bytes(buffer, cursor);
  value.resize(wire_detail::DecodedLength(utf16));
  wire_detail::DecodeUtf16(utf16, value.data());
}

// The wire form of a record that travels in lists, specialised per record:
//   static constexpr std::uint64_t kMinimumSize;  // bytes of the shortest form
//   static void Write(const Record&, WireBuffer, std::uint64_t& cursor);
//   static void Read(Buffer, std::uint64_t& cursor, Record&);
template <typename Record>
struct WireForm;

template <typename Record>
void WriteList(std::span<const Record> list, WireBuffer buffer, std::uint64_t& cursor) {
  WriteSize(wire_detail::WireCount(list.size()), buffer, cursor);
  for (const Record& record : list) WireForm<Record>::Write(record, buffer, cursor);
}

// Cleared, then filled record by record in the order sent. The buffer is
// writable where reading a record wipes it.
template <typename Record, typename Buffer>
void ReadList(Buffer buffer, std::uint64_t& cursor, std::vector<Record>& list) {
  const std::uint32_t count =
      wire_detail::ReadCount(buffer, cursor, WireForm<Record>::kMinimumSize);
  list.clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    WireForm<Record>::Read(buffer, cursor, list.emplace_back());
  }
}

}  // namespace zandrel

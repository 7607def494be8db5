// The wire primitives' access to the buffer: every value goes through the
// core's bounded byte cursor, placed at the caller's cursor.
#pragma once

#include <cstdint>
#include <optional>

#include "bytes/ByteCursor.h"
#include "unmanaged/wire/WireFormat.h"

namespace zandrel::wire_detail {

// Reads at the cursor. Each value taken moves the caller's cursor on; a
// value that would pass the end of the buffer is refused.
class CursorReader {
 public:
  CursorReader(WireView buffer, std::uint64_t& cursor);

  template <typename T>
  T Take() {
    T value{};
    if (!reader_.Read(value)) Refuse(sizeof(T));
    cursor_ = reader_.Position();
    return value;
  }
  WireView TakeBytes(std::uint64_t count);

  // Refuses when fewer than `bytes` bytes are left.
  void Require(std::uint64_t bytes) const {
    if (bytes > reader_.Remaining()) Refuse(bytes);
  }

 private:
  [[noreturn]] void Refuse(std::uint64_t bytes) const;

  nbase::ByteReader reader_;
  std::uint64_t& cursor_;
};

// The writer of the next `bytes` bytes behind the cursor, which moves over
// them; none in a sizing pass, which only moves the cursor.
std::optional<nbase::ByteWriter> ReserveBytes(WireBuffer buffer, std::uint64_t& cursor,
                                              std::uint64_t bytes);

}  // namespace zandrel::wire_detail

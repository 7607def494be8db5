/*
 * Keeps reads and writes inside the wire buffer and moves the caller's cursor as they succeed.
 * CursorReader places a bounded reader at that cursor, while ReserveBytes hands out a writer for
 * an exact range or, in a sizing pass, just adds the length. A refused read or reservation throws
 * before its own step moves the cursor.
 */
#include "wire/WireCursor.h"

#include <limits>
#include <string>

#include "unmanaged/exceptions/ExceptionFamily.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/ThrowSite.h"

namespace zandrel::wire_detail {

CursorReader::CursorReader(WireView buffer, std::uint64_t& cursor)
    : reader_(buffer.data(), buffer.size()), cursor_(cursor) {
  if (!reader_.Seek(cursor)) Refuse(0);
}

WireView CursorReader::TakeBytes(std::uint64_t count) {
  WireView bytes;
  if (!reader_.ReadBytes(count, bytes)) Refuse(count);
  cursor_ = reader_.Position();
  return bytes;
}

void CursorReader::Refuse(std::uint64_t bytes) const {
  // The log shows what did not fit where.
  const std::string what = std::to_string(bytes) + " bytes at offset " + std::to_string(cursor_) +
                           " of " + std::to_string(reader_.Size());
  ZANDREL_THROW("zandrel::wire_detail::CursorReader::Refuse", IPCUnexpectedDataException(what));
}

std::optional<nbase::ByteWriter> ReserveBytes(WireBuffer buffer, std::uint64_t& cursor,
                                              std::uint64_t bytes) {
  const std::uint64_t start = cursor;
  if (buffer.IsSizingPass()) {
    cursor += bytes;
    return std::nullopt;
  }
  // Testing start first keeps the subtraction from wrapping. With a 16-byte buffer and start at
  // 12, 4 bytes are left, so a request for 8 throws.
  if (start > buffer.size() || bytes > buffer.size() - start) {
    ZANDREL_THROW("zandrel::wire_detail::ReserveBytes",
                  IPCException(texts::kNoConnectionToServer, kIPCNoConnection));
  }
  cursor += bytes;
  return nbase::ByteWriter(buffer.data() + start, bytes);
}

std::uint32_t WireCount(std::size_t count) {
  if (count > std::numeric_limits<std::uint32_t>::max()) {
    ZANDREL_THROW("zandrel::wire_detail::WireCount",
                  IPCException(texts::kNoConnectionToServer, kIPCNoConnection));
  }
  return static_cast<std::uint32_t>(count);
}

// Throws unless that many smallest elements could still fit, so callers can loop by the count: 3
// elements of at least 16 bytes need 48 bytes behind it.
std::uint32_t ReadCount(WireView buffer, std::uint64_t& cursor, std::uint64_t minimumElementSize) {
  CursorReader reader(buffer, cursor);
  const auto count = static_cast<std::uint32_t>(reader.Take<std::uint64_t>());
  // A count below 2^32 times a record's few bytes stays far inside 64 bits.
  reader.Require(count * minimumElementSize);
  return count;
}

}  // namespace zandrel::wire_detail

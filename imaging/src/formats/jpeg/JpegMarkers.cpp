/*
 * Moves comment and Huffman table segments between memory and byte cursors. The writers compare
 * the whole segment's size with the room left before putting the first byte, so a refusal leaves
 * no partial segment. The readers start behind the marker, which the caller has consumed, and
 * check lengths before using them.
 */
#include "formats/jpeg/JpegMarkers.h"

#include <algorithm>

namespace nraster {

namespace {

// One identifier byte and 16 counts: the 17 bytes in front of a table's symbols.
constexpr NULong kTableHeaderSize = 1 + kHuffmanMaxCodeLength;

}  // namespace

CoderStatus CommentWrite(std::uint16_t marker, std::string_view text, nbase::ByteWriter& writer) {
  // The length field counts its own two bytes but not the marker, so the longest text is 65533
  // bytes. A text of 10 gives a length of 12 in a 14-byte segment.
  if (text.size() > UINT16_MAX - 2) return CoderStatus::kInvalidArgument;
  if (writer.Remaining() < CommentSegmentSize(text.size())) return CoderStatus::kOutputFull;
  writer.PutU16(marker);
  writer.PutU16(static_cast<std::uint16_t>(text.size() + 2));
  writer.PutBytes(text.data(), text.size());
  return CoderStatus::kOk;
}

CoderStatus CommentRead(nbase::ByteReader& reader, std::string_view& text) {
  std::uint16_t length = 0;
  const NByte* bytes = nullptr;
  // A length below 2 has to be refused before the subtraction, which would otherwise wrap around
  // to a huge count.
  if (!reader.ReadU16(length) || length < 2 || !reader.ReadBytes(length - 2u, bytes)) {
    return CoderStatus::kCorruptData;
  }
  const NByte* end = bytes + (length - 2u);
  text = std::string_view(reinterpret_cast<const char*>(bytes),
                          static_cast<std::size_t>(std::find(bytes, end, 0) - bytes));
  return CoderStatus::kOk;
}

CoderStatus HuffmanTableWrite(std::uint16_t marker, std::uint8_t identifier,
                              const HuffmanTable& table, nbase::ByteWriter& writer) {
  const int valueCount = table.ValueCount();
  if (valueCount > kHuffmanMaxSymbols) return CoderStatus::kInvalidArgument;
  const NULong segmentSize = HuffmanTableSegmentSize(valueCount);
  if (writer.Remaining() < segmentSize) return CoderStatus::kOutputFull;
  writer.PutU16(marker);
  writer.PutU16(static_cast<std::uint16_t>(segmentSize - 2));
  writer.PutU8(identifier);
  writer.PutBytes(table.counts.data(), table.counts.size());
  writer.PutBytes(table.values.data(), static_cast<NULong>(valueCount));
  return CoderStatus::kOk;
}

CoderStatus HuffmanTableRead(nbase::ByteReader& reader, bool readLength, NULong& remaining,
                             std::uint8_t& identifier, HuffmanTable& table) {
  if (readLength) {
    std::uint16_t length = 0;
    if (!reader.ReadU16(length) || length < 2) return CoderStatus::kCorruptData;
    remaining = length - 2u;
  }
  // Filled first and copied to table at the end, so a failure leaves the caller's table as it was,
  // though identifier and remaining may already have changed.
  HuffmanTable read;
  const NByte* counts = nullptr;
  if (remaining < kTableHeaderSize || !reader.ReadU8(identifier) ||
      !reader.ReadBytes(read.counts.size(), counts)) {
    return CoderStatus::kCorruptData;
  }
  std::copy_n(counts, read.counts.size(), read.counts.begin());
  const int valueCount = read.ValueCount();
  const NByte* values = nullptr;
  // The counts are file data and can add up to far more than 256, so their sum is bounded before
  // any symbol is copied. The subtraction cannot wrap, as remaining was found above to cover the
  // header.
  if (valueCount > kHuffmanMaxSymbols || remaining - kTableHeaderSize < NULong(valueCount) ||
      !reader.ReadBytes(static_cast<NULong>(valueCount), values)) {
    return CoderStatus::kCorruptData;
  }
  std::copy_n(values, valueCount, read.values.begin());
  remaining -= kTableHeaderSize + static_cast<NULong>(valueCount);
  table = read;
  return CoderStatus::kOk;
}

}  // namespace nraster

/*
 * Turns the segments of a WSQ stream into filter taps, bin widths, Huffman tables and frame
 * fields. The public read functions first cut the segment out by its length field, then parse it
 * through a reader of its own, so a parser can't run into the next segment and the outer reader
 * ends after the segment even when bytes are left over. Table segments add to one WsqDecoderTables
 * that the caller keeps across calls, where a later table may replace an earlier one.
 */
#include "formats/wsq/WsqTableReader.h"

#include "formats/jpeg/JpegMarkers.h"
#include "formats/wsq/WsqScaledNumber.h"

namespace nraster {

namespace {

// The bytes of the segment at the reader, whose length field counts itself;
// the reader moves past them.
std::optional<nbase::ByteReader> TakeSegment(nbase::ByteReader& reader) {
  std::uint16_t length = 0;
  const std::uint8_t* bytes = nullptr;
  // The length includes its own two bytes, so a value below 2 is refused before the subtraction
  // could wrap around.
  if (!reader.ReadU16(length) || length < 2 || !reader.ReadBytes(length - 2u, bytes)) {
    return std::nullopt;
  }
  return nbase::ByteReader(bytes, length - 2u, nbase::ByteOrder::kBigEndian);
}

// A scale byte comes first, then the 16-bit integer: scale 2 and integer 44 give 0.44.
bool ReadScaled16(nbase::ByteReader& reader, float& value) {
  WsqScaledNumber number;
  std::uint16_t integer = 0;
  if (!reader.ReadU8(number.scale) || !reader.ReadU16(integer)) return false;
  number.value = integer;
  value = static_cast<float>(number.ToDouble());
  return true;
}

// One half filter of `length` taps: sign byte, scale byte, 32-bit value.
bool ReadHalfFilter(nbase::ByteReader& reader, int length, WsqHalfFilter& filter) {
  // Only one half of the filter is stored, the middle tap included: a length of 9 gives 5 taps, 7
  // gives 4. The parity test also refuses a length of 0.
  if (length % 2 == 0) return false;
  filter.count = (length + 1) / 2;
  for (int k = 0; k < filter.count; ++k) {
    std::uint8_t sign = 0;
    WsqScaledNumber magnitude;
    if (!reader.ReadU8(sign) || !reader.ReadU8(magnitude.scale) ||
        !reader.ReadU32(magnitude.value)) {
      return false;
    }
    const auto tap = static_cast<float>(magnitude.ToDouble());
    filter.taps[k] = sign != 0 ? -tap : tap;
  }
  return true;
}

bool ReadTransformTable(nbase::ByteReader& segment, WsqDecoderTables& tables) {
  std::uint8_t lowPassLength = 0;
  std::uint8_t highPassLength = 0;
  // Filled locally and stored only once complete, so a segment that fails leaves an earlier
  // transform table as it was.
  WsqFilters filters;
  if (!segment.ReadU8(lowPassLength) || !segment.ReadU8(highPassLength) ||
      !ReadHalfFilter(segment, lowPassLength, filters.lowPass) ||
      !ReadHalfFilter(segment, highPassLength, filters.highPass)) {
    return false;
  }
  tables.filters = filters;
  return true;
}

bool ReadQuantizationTable(nbase::ByteReader& segment, WsqDecoderTables& tables) {
  WsqQuantization quantization;
  if (!ReadScaled16(segment, quantization.binCentre)) return false;
  // Bin width and zero-bin width alternate, one pair per subband, and a segment with fewer pairs
  // is refused.
  for (int k = 0; k < kWsqSubbandCount; ++k) {
    if (!ReadScaled16(segment, quantization.binWidth[k]) ||
        !ReadScaled16(segment, quantization.zeroBinWidth[k])) {
      return false;
    }
  }
  tables.quantization = quantization;
  return true;
}

bool ReadHuffmanTables(nbase::ByteReader& segment, WsqDecoderTables& tables) {
  // The loop doesn't lower this count itself; it relies on HuffmanTableRead to do so.
  NULong remaining = segment.Remaining();
  bool first = true;
  while (remaining > 0) {
    std::uint8_t identifier = 0;
    HuffmanTable table;
    if (HuffmanTableRead(segment, false, remaining, identifier, table) != CoderStatus::kOk ||
        identifier >= kWsqHuffmanSlotCount) {
      return false;
    }
    std::optional<HuffmanTable>& slot = tables.huffman[identifier];
    // From the second table on, a filled slot is an error, which also refuses one identifier given
    // twice in a segment.
    if (!first && slot) return false;
    slot = table;
    first = false;
  }
  return true;
}

}  // namespace

bool WsqIsTableMarker(std::uint16_t marker) {
  return marker == kWsqTransformTable || marker == kWsqQuantizationTable ||
         marker == kWsqHuffmanTable || marker == kWsqComment;
}

CoderStatus WsqReadTableSegment(std::uint16_t marker, nbase::ByteReader& reader,
                                WsqDecoderTables& tables) {
  std::optional<nbase::ByteReader> segment = TakeSegment(reader);
  if (!segment) return CoderStatus::kCorruptData;
  bool read = false;
  switch (marker) {
    case kWsqTransformTable: read = ReadTransformTable(*segment, tables); break;
    case kWsqQuantizationTable: read = ReadQuantizationTable(*segment, tables); break;
    case kWsqHuffmanTable: read = ReadHuffmanTables(*segment, tables); break;
    // TakeSegment has already moved past the comment, so nothing is left to read.
    case kWsqComment: read = true; break;
    default: break;
  }
  return read ? CoderStatus::kOk : CoderStatus::kCorruptData;
}

CoderStatus WsqReadFrameHeader(nbase::ByteReader& reader, WsqFrame& frame) {
  std::optional<nbase::ByteReader> segment = TakeSegment(reader);
  std::uint8_t black = 0;
  std::uint8_t white = 0;
  std::uint16_t height = 0;
  std::uint16_t width = 0;
  std::uint8_t encoder = 0;
  std::uint16_t software = 0;
  // The fields must be read in stream order; black, white, encoder and software are read only to
  // be stepped over.
  if (!segment || !segment->ReadU8(black) || !segment->ReadU8(white) || !segment->ReadU16(height) ||
      !segment->ReadU16(width) || !ReadScaled16(*segment, frame.shift) ||
      !ReadScaled16(*segment, frame.scale) || !segment->ReadU8(encoder) ||
      !segment->ReadU16(software)) {
    return CoderStatus::kCorruptData;
  }
  frame.width = width;
  frame.height = height;
  return CoderStatus::kOk;
}

// The identifier is handed back as stored, without a look at which tables are present.
CoderStatus WsqReadBlockHeader(nbase::ByteReader& reader, std::uint8_t& huffmanTable) {
  std::optional<nbase::ByteReader> segment = TakeSegment(reader);
  if (!segment || !segment->ReadU8(huffmanTable)) {
    return CoderStatus::kCorruptData;
  }
  return CoderStatus::kOk;
}

}  // namespace nraster

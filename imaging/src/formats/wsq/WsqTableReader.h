// The segments a WSQ decoder reads before and between the coded blocks:
// transform, quantisation and Huffman tables, comments, the frame header
// and the block headers. Each reader starts after the segment's marker and
// ends after the segment; kCorruptData for a segment that runs past its
// length or the data, or that breaks a rule of its own.
#pragma once

#include <array>
#include <optional>

#include "bytes/ByteCursor.h"
#include "formats/CoderStatus.h"
#include "formats/jpeg/HuffmanCode.h"
#include "formats/wsq/WsqFilterBank.h"
#include "formats/wsq/WsqFormat.h"
#include "formats/wsq/WsqQuantizer.h"

namespace nraster {

// The tables read so far; each is absent until its segment has been read.
struct WsqDecoderTables {
  std::optional<WsqFilters> filters;
  std::optional<WsqQuantization> quantization;
  std::array<std::optional<HuffmanTable>, kWsqHuffmanSlotCount> huffman;
};

struct WsqFrame {
  int width = 0;
  int height = 0;
  float shift = 0;
  float scale = 0;
};

// True for the markers of the segments WsqReadTableSegment reads.
bool WsqIsTableMarker(std::uint16_t marker);

// Reads a table into `tables`, or skips a comment. Transform tables of
// even-length filters are refused. In a Huffman segment of several tables,
// only the first may replace a table defined before.
CoderStatus WsqReadTableSegment(std::uint16_t marker, nbase::ByteReader& reader,
                                WsqDecoderTables& tables);

CoderStatus WsqReadFrameHeader(nbase::ByteReader& reader, WsqFrame& frame);

// The identifier of the Huffman table the block names.
CoderStatus WsqReadBlockHeader(nbase::ByteReader& reader, std::uint8_t& huffmanTable);

}  // namespace nraster

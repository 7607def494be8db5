// The table and header segments that the WSQ encoder writes. Each writer
// puts its whole segment, marker included, or nothing: kOutputFull when it
// does not fit, kInvalidArgument for a number its field cannot hold.
#pragma once

#include "bytes/ByteCursor.h"
#include "NDefs.h"
#include "formats/CoderStatus.h"
#include "formats/wsq/WsqFilterBank.h"
#include "formats/wsq/WsqQuantizer.h"

namespace nraster {

struct WsqFrameHeader {
  int width = 0;
  int height = 0;
  // The mean subtracted before the transform and the divisor applied.
  float shift = 0;
  float scale = 0;
};

// Segment sizes, marker included.
NULong WsqTransformTableSize(const WsqFilters& filters);
constexpr NULong kWsqQuantizationTableSize = 2 + 389;
constexpr NULong kWsqFrameHeaderSize = 2 + 17;
constexpr NULong kWsqBlockHeaderSize = 2 + 3;
constexpr NULong kWsqMarkerSize = 2;

// Both half filters, centre tap first, each tap as a sign byte and a
// scaled 32-bit magnitude.
CoderStatus WsqWriteTransformTable(const WsqFilters& filters, nbase::ByteWriter& writer);

// The encoder's bin centre, then Q and Z of all 64 subbands.
CoderStatus WsqWriteQuantizationTable(const WsqQuantization& widths, nbase::ByteWriter& writer);

// Black 0, white 255, the size, shift and scale, encoder and software
// numbers 0.
CoderStatus WsqWriteFrameHeader(const WsqFrameHeader& frame, nbase::ByteWriter& writer);

CoderStatus WsqWriteBlockHeader(std::uint8_t huffmanTable, nbase::ByteWriter& writer);

}  // namespace nraster

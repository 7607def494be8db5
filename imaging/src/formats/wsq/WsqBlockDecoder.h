// Decoding of one entropy-coded WSQ block into quantisation indices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "ByteCursor.h"
#include "formats/CoderStatus.h"
#include "formats/jpeg/HuffmanCode.h"

namespace nraster {

struct WsqBlockProgress {
  // The next index of the coefficient buffer to fill.
  std::size_t next = 0;
  // Set when the buffer has been filled; the data after that is not read.
  bool full = false;
};

// Decodes the block's data, from the reader's position on, into
// `coefficients`. The buffer must be zeroed: zero runs only move past
// their indices, and one that would pass the end fills the buffer. The
// block ends at the first marker met while a code is read, with the reader
// left on that marker, or when the buffer is full. A bit sequence that
// matches no code within 16 bits is dropped. kCorruptData for data that
// ends first, a marker within the extra bits of a symbol, or a symbol
// outside the alphabet. Indices beyond 16 bits are clamped.
CoderStatus WsqDecodeBlock(nbase::ByteReader& reader, const HuffmanTable& table,
                           const HuffmanDecodingTables& decoding,
                           std::span<std::int16_t> coefficients, WsqBlockProgress& progress);

}  // namespace nraster

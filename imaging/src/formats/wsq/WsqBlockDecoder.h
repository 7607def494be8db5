// Decoding of one entropy-coded WSQ block into quantisation indices.
#pragma once


#include "bytes/ByteCursor.h"
#include "formats/CoderStatus.h"
#include "formats/jpeg/HuffmanCode.h"
#include "formats/wsq/WsqCoefficientCursor.h"

namespace nraster {

// Decodes the block's data, from the reader's position on, into the
// cursor's samples, which must be zero: zero runs only move past their
// samples, and one that would pass the last fills the image. The block ends
// at the first marker met while a code is read, with the reader left on
// that marker, or when the cursor is full. A bit sequence that matches no
// code within 16 bits is dropped. kCorruptData for data that ends first, a
// marker within the extra bits of a symbol, or a symbol outside the
// alphabet. Indices beyond 16 bits are clamped.
CoderStatus WsqDecodeBlock(nbase::ByteReader& reader, const HuffmanTable& table,
                           const HuffmanDecodingTables& decoding, WsqCoefficientCursor& cursor);

}  // namespace nraster

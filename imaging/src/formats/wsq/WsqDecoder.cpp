// Tables up to the frame header, then blocks (each after any tables it
// needs) until the end of image, each index's coefficient put into its
// sample, then synthesis and the undoing of the encoder's normalisation,
// all in one block. Every buffer is sized from the
// frame header, which is first held against the bytes the file has.
#include "formats/wsq/WsqDecoder.h"

#include <cstring>
#include <new>
#include <optional>
#include <span>

#include "NMemory.h"
#include "formats/wsq/WsqBlockDecoder.h"
#include "formats/wsq/WsqCoefficientCursor.h"
#include "formats/wsq/WsqPixels.h"
#include "formats/wsq/WsqTableReader.h"
#include "image/ScopedBlock.h"
#include "image/SizeArithmetic.h"

namespace nraster {

namespace {

// Images up to this many pixels are decoded whatever the file's length;
// larger ones need a byte of file per kMaxPixelsPerByte pixels. A print
// takes far more than that, so the bound refuses crafted headers (and
// images that are blank all over) while it keeps the decoder's memory (four
// bytes per pixel at most) and time in proportion to its input.
constexpr NULong kPixelsAlwaysDecoded = NULong{1} << 22;
constexpr NULong kMaxPixelsPerByte = 512;

bool IsPlausible(const WsqFrame& frame, NULong fileLength) {
  const NULong pixels = NULong(frame.width) * NULong(frame.height);
  return pixels <= kPixelsAlwaysDecoded || pixels / kMaxPixelsPerByte <= fileLength;
}

CoderStatus ReadTablesUntil(nbase::ByteReader& reader, WsqDecoderTables& tables,
                            std::uint16_t& marker) {
  for (;;) {
    if (!reader.ReadU16(marker)) return CoderStatus::kCorruptData;
    if (!WsqIsTableMarker(marker)) return CoderStatus::kOk;
    const CoderStatus status = WsqReadTableSegment(marker, reader, tables);
    if (status != CoderStatus::kOk) return status;
  }
}

// The table a block names, or table 0 in place of one never defined.
const HuffmanTable* BlockTable(const WsqDecoderTables& tables, std::uint8_t identifier) {
  if (identifier < kWsqHuffmanSlotCount && tables.huffman[identifier]) {
    return &*tables.huffman[identifier];
  }
  return tables.huffman[0] ? &*tables.huffman[0] : nullptr;
}

// Moves the reader past a block's entropy-coded data, to the marker that
// ends it (a 0xFF not followed by the stuffed 0) or to the end of the data.
void SkipCodedData(nbase::ByteReader& reader) {
  for (;;) {
    const NByte* const start = reader.Current();
    const auto* const ff =
        static_cast<const NByte*>(std::memchr(start, 0xFF, reader.Remaining()));
    if (ff == nullptr || ff + 1 == start + reader.Remaining()) {
      reader.Skip(reader.Remaining());
      return;
    }
    reader.Skip(static_cast<std::size_t>(ff - start));
    if (ff[1] != 0) return;
    reader.Skip(2);
  }
}

// The quantisation table in force once the blocks from the reader's
// position on have been read. The format lets a table come before any
// block, and a later one replace it, while the indices of all blocks are
// dequantised when the image is reconstructed, so it is the last table that
// says which subbands they fill and what they stand for. Walking the
// segments first lets each index's coefficient go straight into its sample.
// The walk stops where the segments stop making sense; the decode that
// follows reports that.
std::optional<WsqQuantization> LastQuantization(nbase::ByteReader reader,
                                                const WsqDecoderTables& tables) {
  WsqDecoderTables seen;
  seen.quantization = tables.quantization;
  for (;;) {
    std::uint16_t marker = 0;
    if (ReadTablesUntil(reader, seen, marker) != CoderStatus::kOk ||
        marker != kWsqStartOfBlock) {
      return seen.quantization;
    }
    std::uint8_t identifier = 0;
    if (WsqReadBlockHeader(reader, identifier) != CoderStatus::kOk) return seen.quantization;
    SkipCodedData(reader);
  }
}

// Puts the coefficients of the blocks' quantisation indices into the
// image's coded samples, up to the end of image or until every coded sample
// has one.
CoderStatus DecodeBlocks(nbase::ByteReader& reader, WsqDecoderTables& tables,
                         const WsqTrees& trees, float* image, int stride) {
  const std::optional<WsqQuantization> quantization = LastQuantization(reader, tables);
  if (!quantization) return CoderStatus::kCorruptData;
  WsqCoefficientCursor cursor(image, stride, trees, *quantization);
  for (;;) {
    std::uint16_t marker = 0;
    CoderStatus status = ReadTablesUntil(reader, tables, marker);
    if (status != CoderStatus::kOk) return status;
    if (marker == kWsqEndOfImage) return CoderStatus::kOk;
    std::uint8_t identifier = 0;
    if (marker != kWsqStartOfBlock || WsqReadBlockHeader(reader, identifier) != CoderStatus::kOk) {
      return CoderStatus::kCorruptData;
    }
    const HuffmanTable* table = BlockTable(tables, identifier);
    HuffmanDecodingTables decoding;
    if (table == nullptr || HuffmanDecodingTablesOf(*table, decoding) != CoderStatus::kOk) {
      return CoderStatus::kCorruptData;
    }
    status = WsqDecodeBlock(reader, *table, decoding, cursor);
    if (status != CoderStatus::kOk || cursor.Full()) return status;
  }
}

CoderStatus Decode(const NByte* data, NULong length, WsqDecodedImage& image) {
  nbase::ByteReader reader(data, length, nbase::ByteOrder::kBigEndian);
  std::uint16_t marker = 0;
  if (!reader.ReadU16(marker) || marker != kWsqStartOfImage) return CoderStatus::kCorruptData;
  WsqDecoderTables tables;
  CoderStatus status = ReadTablesUntil(reader, tables, marker);
  if (status != CoderStatus::kOk) return status;
  WsqFrame frame;
  if (marker != kWsqStartOfFrame || WsqReadFrameHeader(reader, frame) != CoderStatus::kOk ||
      frame.width == 0 || frame.height == 0 || !IsPlausible(frame, length)) {
    return CoderStatus::kCorruptData;
  }
  int ppi = kWsqNoResolution;
  status = WsqGetPpi(data, length, ppi);
  if (status != CoderStatus::kOk) return status;

  // One block serves the whole decode, so that it never holds more than
  // four bytes per pixel: the coefficients go straight into their samples,
  // the transform runs in place, and each pixel's byte is written over the
  // samples already read before the block shrinks to the pixels.
  const std::size_t pixels = static_cast<std::size_t>(frame.width) * frame.height;
  if (!FitsInBlock(NULong{pixels} * sizeof(float))) return CoderStatus::kOutOfMemory;
  ScopedBlock block;
  if (NFailed(NCAlloc(pixels * sizeof(float), block.Out()))) return CoderStatus::kOutOfMemory;
  const std::span<float> samples(reinterpret_cast<float*>(block.get()), pixels);
  const WsqTrees trees = BuildWsqTrees(frame.width, frame.height);
  status = DecodeBlocks(reader, tables, trees, samples.data(), frame.width);
  if (status != CoderStatus::kOk) return status;
  if (!tables.quantization || !tables.filters) return CoderStatus::kCorruptData;
  status = WsqSynthesise(samples, frame.width, trees, *tables.filters);
  if (status != CoderStatus::kOk) return status;

  WsqSamplesToPixelsSse2({frame.shift, frame.scale}, samples.data(), block.get(), pixels);
  void* shrunk = block.Release();
  if (NFailed(NReAlloc(&shrunk, pixels))) {
    NFree(shrunk);
    return CoderStatus::kOutOfMemory;
  }
  image = {static_cast<NByte*>(shrunk), frame.width, frame.height, 8, ppi, true};
  return CoderStatus::kOk;
}

}  // namespace

CoderStatus WsqDecodeFromMemory(const NByte* data, NULong length, WsqDecodedImage& image) noexcept {
  if (data == nullptr && length != 0) return CoderStatus::kInvalidArgument;
  try {
    return Decode(data, length, image);
  } catch (const std::bad_alloc&) {
    return CoderStatus::kOutOfMemory;
  }
}

}  // namespace nraster

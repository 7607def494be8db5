// The encoder in order: normalisation, decomposition, bin widths,
// quantisation, Huffman tables from the statistics of the blocks, the coded
// blocks, and the file. The blocks are coded first, into a buffer of the raw
// image's size, so that the file is allocated at its exact size.
#include "formats/wsq/WsqEncoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "bytes/ByteCursor.h"
#include "formats/jpeg/HuffmanCode.h"
#include "formats/jpeg/JpegBitWriter.h"
#include "formats/jpeg/JpegMarkers.h"
#include "formats/nistcom/NistCom.h"
#include "formats/wsq/WsqFormat.h"
#include "formats/wsq/WsqHeaderWriter.h"
#include "formats/wsq/WsqSymbols.h"
#include "image/ScopedBlock.h"

namespace nraster {

namespace {

constexpr int kBlockCount = 3;
// The first subband of each block, then the end of the last.
constexpr std::array<int, kBlockCount + 1> kBlockStarts = {0, 19, 52, kWsqCodedSubbandCount};
// Block 1 has a table of its own; blocks 2 and 3 share the second.
constexpr int kTableCount = 2;
constexpr std::array<std::uint8_t, kBlockCount> kBlockTables = {0, 1, 1};
// The deviation from the mean that the normalised samples span.
constexpr float kNormalisedRange = 128;

using SymbolCodes = std::array<HuffmanCode, kHuffmanMaxSymbols>;

// The samples less their mean, divided so that they span +-128. A uniform
// image has no spread to divide by and keeps the divisor 1. The statistics
// come from the histogram, and each of the 256 sample values is converted
// once.
WsqFrameHeader Normalise(const NByte* samples, std::span<float> image, int width, int height) {
  std::array<std::uint64_t, 256> histogram{};
  for (std::size_t i = 0; i < image.size(); ++i) ++histogram[samples[i]];
  std::uint64_t sum = 0;
  int lowest = -1;
  int highest = 0;
  for (int value = 0; value < 256; ++value) {
    if (histogram[value] == 0) continue;
    sum += histogram[value] * static_cast<std::uint64_t>(value);
    if (lowest < 0) lowest = value;
    highest = value;
  }
  const auto mean =
      static_cast<float>(static_cast<double>(sum) / static_cast<double>(image.size()));
  float scale = std::max(highest - mean, mean - lowest) / kNormalisedRange;
  if (scale == 0) scale = 1;
  std::array<float, 256> normalised;
  for (int value = 0; value < 256; ++value) normalised[value] = (value - mean) / scale;
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = normalised[samples[i]];
  return {width, height, mean, scale};
}

// The quantised values of each block, which follow one another.
std::array<std::span<const std::int16_t>, kBlockCount> SplitBlocks(
    std::span<const std::int16_t> values, const WsqQuantization& widths, const WsqTrees& trees) {
  std::array<std::span<const std::int16_t>, kBlockCount> blocks;
  std::size_t start = 0;
  for (int b = 0; b < kBlockCount; ++b) {
    const std::size_t count = WsqCodedCount(widths, trees, kBlockStarts[b], kBlockStarts[b + 1]);
    blocks[b] = values.subspan(start, count);
    start += count;
  }
  return blocks;
}

struct TableCode {
  HuffmanTable table;
  SymbolCodes codes;
};

// Each table from the symbol statistics of the blocks that use it.
CoderStatus BuildTables(const std::array<std::span<const std::int16_t>, kBlockCount>& blocks,
                        std::array<TableCode, kTableCount>& tables) {
  std::array<std::array<NULong, kHuffmanMaxSymbols>, kTableCount> frequencies{};
  for (int b = 0; b < kBlockCount; ++b) {
    auto& counts = frequencies[kBlockTables[b]];
    wsqsymbol::ForEachSymbol(blocks[b], [&](int symbol, unsigned, int) { ++counts[symbol]; });
  }
  for (int t = 0; t < kTableCount; ++t) {
    CoderStatus status = HuffmanTableFromFrequencies(frequencies[t], tables[t].table);
    if (status == CoderStatus::kOk) status = HuffmanCodesBySymbol(tables[t].table, tables[t].codes);
    if (status != CoderStatus::kOk) return status;
  }
  return CoderStatus::kOk;
}

// Codes every block byte-aligned into `coded` and records where each ends.
CoderStatus CodeBlocks(const std::array<std::span<const std::int16_t>, kBlockCount>& blocks,
                       const std::array<TableCode, kTableCount>& tables, std::span<NByte> coded,
                       std::array<NULong, kBlockCount + 1>& ends) {
  nbase::ByteWriter writer(coded.data(), coded.size(), nbase::ByteOrder::kBigEndian);
  ends[0] = 0;
  for (int b = 0; b < kBlockCount; ++b) {
    const SymbolCodes& codes = tables[kBlockTables[b]].codes;
    JpegBitWriter bits(writer);
    wsqsymbol::ForEachSymbol(blocks[b], [&](int symbol, unsigned extra, int extraLength) {
      bits.Put(codes[symbol].word, codes[symbol].length);
      bits.Put(extra, extraLength);
    });
    bits.Flush();
    if (bits.Failed()) return CoderStatus::kOutputFull;
    ends[b + 1] = writer.Position();
  }
  return CoderStatus::kOk;
}

CoderStatus CommentText(int width, int height, int ppi, float bitRate, std::string& text) {
  FetList list;
  const CoderStatus status = NistComBuildWsq(list, width, height, ppi, bitRate);
  return status == CoderStatus::kOk ? FetListToText(list, text) : status;
}

struct EncodedParts {
  std::string comment;
  WsqFilters filters;
  WsqQuantization widths;
  WsqFrameHeader frame;
  std::array<TableCode, kTableCount> tables;
  std::vector<NByte> coded;
  std::array<NULong, kBlockCount + 1> blockEnds{};
};

NULong FileSize(const EncodedParts& parts) {
  NULong size = kWsqMarkerSize + CommentSegmentSize(parts.comment.size()) +
                WsqTransformTableSize(parts.filters) + kWsqQuantizationTableSize +
                kWsqFrameHeaderSize + kBlockCount * kWsqBlockHeaderSize + parts.blockEnds.back() +
                kWsqMarkerSize;
  for (const TableCode& table : parts.tables) {
    size += HuffmanTableSegmentSize(table.table.ValueCount());
  }
  return size;
}

// Start of image, comment, transform table, quantisation table, frame
// header; then each block, after the table it is the first to use; end of
// image.
CoderStatus WriteFile(const EncodedParts& parts, nbase::ByteWriter& writer) {
  if (!writer.PutU16(kWsqStartOfImage)) return CoderStatus::kOutputFull;
  CoderStatus status = CommentWrite(kWsqComment, parts.comment, writer);
  if (status == CoderStatus::kOk) status = WsqWriteTransformTable(parts.filters, writer);
  if (status == CoderStatus::kOk) status = WsqWriteQuantizationTable(parts.widths, writer);
  if (status == CoderStatus::kOk) status = WsqWriteFrameHeader(parts.frame, writer);
  int tablesWritten = 0;
  for (int b = 0; b < kBlockCount && status == CoderStatus::kOk; ++b) {
    const std::uint8_t table = kBlockTables[b];
    if (table == tablesWritten) {
      status = HuffmanTableWrite(kWsqHuffmanTable, table, parts.tables[table].table, writer);
      ++tablesWritten;
    }
    if (status == CoderStatus::kOk) status = WsqWriteBlockHeader(table, writer);
    const NULong length = parts.blockEnds[b + 1] - parts.blockEnds[b];
    if (status == CoderStatus::kOk &&
        !writer.PutBytes(parts.coded.data() + parts.blockEnds[b], length)) {
      status = CoderStatus::kOutputFull;
    }
  }
  if (status == CoderStatus::kOk && !writer.PutU16(kWsqEndOfImage))
    status = CoderStatus::kOutputFull;
  return status;
}

CoderStatus Encode(float bitRate, const NByte* samples, int width, int height, int ppi,
                   ScopedBlock& file, NULong& length) {
  EncodedParts parts;
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const WsqTrees trees = BuildWsqTrees(width, height);
  parts.filters = WsqEncoderFilters();
  std::vector<std::int16_t> values;
  {
    std::vector<float> image(pixels);
    parts.frame = Normalise(samples, image, width, height);
    const CoderStatus analysed = WsqAnalyse(image, width, trees, parts.filters);
    if (analysed != CoderStatus::kOk) return analysed;
    parts.widths = WsqBinWidths(WsqSubbandVariances(image, width, trees), bitRate);
    values.resize(WsqCodedCount(parts.widths, trees, 0, kWsqCodedSubbandCount));
    WsqQuantize(image, width, trees, parts.widths, values);
  }
  const auto blocks = SplitBlocks(values, parts.widths, trees);
  CoderStatus status = BuildTables(blocks, parts.tables);
  if (status != CoderStatus::kOk) return status;
  parts.coded.resize(pixels);
  status = CodeBlocks(blocks, parts.tables, parts.coded, parts.blockEnds);
  if (status == CoderStatus::kOk) status = CommentText(width, height, ppi, bitRate, parts.comment);
  if (status != CoderStatus::kOk) return status;

  const NULong size = FileSize(parts);
  if (NFailed(file.Allocate(size))) return CoderStatus::kOutOfMemory;
  nbase::ByteWriter writer(file.get(), size, nbase::ByteOrder::kBigEndian);
  status = WriteFile(parts, writer);
  length = writer.Position();
  return status;
}

}  // namespace

CoderStatus WsqEncodeToMemory(NByte** buffer, NSizeType* length, float bitRate,
                              const NByte* samples, int width, int height, int ppi) noexcept {
  if (buffer == nullptr || length == nullptr || samples == nullptr || width < 1 || height < 1 ||
      !std::isfinite(bitRate) || !(bitRate > 0)) {
    return CoderStatus::kInvalidArgument;
  }
  if (width > kWsqMaxDimension || height > kWsqMaxDimension) return CoderStatus::kImageTooLarge;
  try {
    ScopedBlock file;
    NULong encodedLength = 0;
    const CoderStatus status = Encode(bitRate, samples, width, height, ppi, file, encodedLength);
    if (status != CoderStatus::kOk) return status;
    *buffer = static_cast<NByte*>(file.Release());
    *length = static_cast<NSizeType>(encodedLength);
    return CoderStatus::kOk;
  } catch (const std::bad_alloc&) {
    return CoderStatus::kOutOfMemory;
  }
}

}  // namespace nraster

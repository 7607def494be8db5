#include "formats/jpeg2000/J2kCodestream.h"

#include <algorithm>
#include <optional>

#include "bytes/ByteCursor.h"

namespace nraster {

namespace {

using nbase::ByteOrder;
using nbase::ByteReader;

constexpr std::uint16_t kStartOfCodestream = 0xFF4F;
constexpr std::uint16_t kImageAndTileSize = 0xFF51;
constexpr std::uint16_t kCodingStyleDefault = 0xFF52;
constexpr std::uint16_t kCodingStyleComponent = 0xFF53;
constexpr std::uint16_t kStartOfTile = 0xFF90;
constexpr std::uint16_t kStartOfData = 0xFF93;

// Components beyond this count are numbered in 16 bits in the segments
// that name one.
constexpr std::uint16_t kMaxComponentsNumberedInOneByte = 256;
// A code-block side is 2 to the power of its exponent field plus 2, the
// field being at most 8.
constexpr std::uint8_t kMaxCodeBlockExponent = 8;

bool ReadSizeSegment(ByteReader& reader, J2kCodestreamSize& size) {
  std::uint16_t marker = 0;
  std::uint16_t segmentLength = 0;
  std::uint16_t capabilities = 0;
  std::uint32_t gridWidth = 0;
  std::uint32_t gridHeight = 0;
  std::uint32_t imageLeft = 0;
  std::uint32_t imageTop = 0;
  std::uint32_t tileWidth = 0;
  std::uint32_t tileHeight = 0;
  std::uint32_t tileLeft = 0;
  std::uint32_t tileTop = 0;
  std::uint16_t componentCount = 0;
  if (!reader.ReadU16(marker) || marker != kStartOfCodestream || !reader.ReadU16(marker) ||
      marker != kImageAndTileSize || !reader.ReadU16(segmentLength)) {
    return false;
  }
  const std::uint64_t segmentEnd = reader.Position() - 2 + segmentLength;
  if (!reader.ReadU16(capabilities) || !reader.ReadU32(gridWidth) || !reader.ReadU32(gridHeight) ||
      !reader.ReadU32(imageLeft) || !reader.ReadU32(imageTop) || !reader.ReadU32(tileWidth) ||
      !reader.ReadU32(tileHeight) || !reader.ReadU32(tileLeft) || !reader.ReadU32(tileTop) ||
      !reader.ReadU16(componentCount) || !reader.Seek(segmentEnd)) {
    return false;
  }
  // The image lies on the grid, and the first tile holds its top left
  // corner.
  const bool imageOnGrid = gridWidth > imageLeft && gridHeight > imageTop;
  const bool tilesCoverImage = tileWidth != 0 && tileHeight != 0 && tileLeft <= imageLeft &&
                               tileTop <= imageTop &&
                               std::uint64_t{tileLeft} + tileWidth > imageLeft &&
                               std::uint64_t{tileTop} + tileHeight > imageTop;
  if (!imageOnGrid || !tilesCoverImage || componentCount == 0) return false;
  size.width = gridWidth - imageLeft;
  size.height = gridHeight - imageTop;
  size.componentCount = componentCount;
  const std::uint64_t tileColumns =
      (std::uint64_t{gridWidth} - tileLeft + tileWidth - 1) / tileWidth;
  const std::uint64_t tileRows =
      (std::uint64_t{gridHeight} - tileTop + tileHeight - 1) / tileHeight;
  size.tileCount = tileColumns * tileRows;
  return true;
}

// The code-block area of a coding style segment, from its decomposition
// level count on.
std::optional<NULong> CodeBlockArea(ByteReader& fields) {
  std::uint8_t levels = 0;
  std::uint8_t widthExponent = 0;
  std::uint8_t heightExponent = 0;
  if (!fields.ReadU8(levels) || !fields.ReadU8(widthExponent) || !fields.ReadU8(heightExponent)) {
    return std::nullopt;
  }
  const unsigned exponents = std::min(widthExponent, kMaxCodeBlockExponent) +
                             std::min(heightExponent, kMaxCodeBlockExponent) + 4;
  return NULong{1} << exponents;
}

std::optional<NULong> CodeBlockAreaOf(std::uint16_t marker, std::span<const std::uint8_t> segment,
                                      NUInt componentCount) {
  ByteReader fields(segment, ByteOrder::kBigEndian);
  if (marker == kCodingStyleDefault) {
    // Style, progression order, layer count and transform, then the
    // decomposition fields.
    return fields.Skip(5) ? CodeBlockArea(fields) : std::nullopt;
  }
  // Component index and style, then the decomposition fields.
  const std::uint64_t indexSize = componentCount <= kMaxComponentsNumberedInOneByte ? 1 : 2;
  return fields.Skip(indexSize + 1) ? CodeBlockArea(fields) : std::nullopt;
}

// Reads the marker segments of a header up to the marker that ends it (the
// first start of tile for the main header, the start of data for a
// tile-part's) and takes the smallest code-block of their coding styles.
// False when a segment breaks the format.
bool ScanHeader(ByteReader& reader, std::uint16_t end, J2kCodestreamSize& size) {
  for (;;) {
    std::uint16_t marker = 0;
    if (!reader.ReadU16(marker)) return false;
    if (marker == end) return true;
    std::uint16_t length = 0;
    std::span<const std::uint8_t> segment;
    if (!reader.ReadU16(length) || length < 2 || !reader.ReadBytes(length - 2u, segment)) {
      return false;
    }
    if (marker == kCodingStyleDefault || marker == kCodingStyleComponent) {
      const std::optional<NULong> area = CodeBlockAreaOf(marker, segment, size.componentCount);
      if (!area) return false;
      size.smallestCodeBlockArea = std::min(size.smallestCodeBlockArea, *area);
    }
  }
}

// The main header, then every tile-part header; each tile-part's start of
// tile segment gives its length from its own first byte on.
bool ScanCodingStyles(ByteReader& reader, J2kCodestreamSize& size) {
  if (!ScanHeader(reader, kStartOfTile, size)) return false;
  for (;;) {
    const std::uint64_t tilePartStart = reader.Position() - 2;
    std::uint16_t length = 0;
    std::uint16_t tile = 0;
    std::uint32_t tilePartLength = 0;
    // The segment's length counts itself and the eight bytes read here.
    if (!reader.ReadU16(length) || !reader.ReadU16(tile) || !reader.ReadU32(tilePartLength) ||
        length < 8 || !reader.Skip(length - 8u) || !ScanHeader(reader, kStartOfData, size)) {
      return false;
    }
    // A length of 0 runs to the end of the codestream.
    if (tilePartLength == 0) return true;
    std::uint16_t marker = 0;
    if (!reader.Seek(tilePartStart + tilePartLength) || !reader.ReadU16(marker)) return false;
    if (marker != kStartOfTile) return true;
  }
}

}  // namespace

bool ReadJ2kCodestreamSize(std::span<const std::uint8_t> codestream, J2kCodestreamSize& size) {
  size = {};
  ByteReader reader(codestream, ByteOrder::kBigEndian);
  if (!ReadSizeSegment(reader, size)) return false;
  size.length = codestream.size();
  // Without coding styles that can all be read, the smallest code-block
  // possible: the limits then hold whatever OpenJPEG makes of them.
  size.smallestCodeBlockArea = UINT64_MAX;
  if (!ScanCodingStyles(reader, size) || size.smallestCodeBlockArea == UINT64_MAX) {
    size.smallestCodeBlockArea = kJ2kSmallestCodeBlockArea;
  }
  return true;
}

}  // namespace nraster

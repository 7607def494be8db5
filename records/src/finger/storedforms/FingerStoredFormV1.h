// Version 1 of the stored finger record, which has no signature:
//
//   0  content flags (below)       1  record G
//   2  origin, 3 bytes: bits 12..23 x0 + 2048, bits 0..11 y0 + 2048
//   5  minutia count n (uint16)    7  n minutiae of 4 bytes, 5 with curvatures
//   then, by the content flags: the singular points (a count byte and 4
//   bytes each), the block-orientation grid (its sides - 1, then the codes)
//   and one G byte per stored minutia.
//
// Minutiae and singular points are item words: bits 0..7 the direction in
// steps of 1.5 degrees (0 to 239; 255 for a point without one), bits 8..9
// the minutia type or the point's kind, bits 10..20 y - y0, bits 21..31
// x - x0. Version 1 holds finger records only.
#pragma once

#include <cstdint>

#include "NDefs.h"

namespace nrec::v1 {

inline constexpr NByte kHasCurvatures = 1;
inline constexpr NByte kHasSingularPoints = 2;
inline constexpr NByte kHasBlockOrientations = 4;
inline constexpr NByte kHasGs = 8;
inline constexpr NByte kAllContentFlags = 15;

inline constexpr std::uint64_t kHeaderSize = 7;
inline constexpr std::uint64_t kMinutiaSize = 4;
inline constexpr std::uint64_t kPointSize = 4;

// Relative and absolute coordinates are 11 bits; the origin field keeps
// each coordinate biased by 2048 in 12 bits.
inline constexpr NInt kCoordinateLimit = 2048;
inline constexpr std::uint32_t kOriginBias = 2048;
inline constexpr std::uint32_t kOriginMask = 0xFFF;

inline constexpr NInt kDirectionCount = 240;
inline constexpr NByte kNoDirection = 255;

// Kinds of singular points; kind 0 is ignored by the reader.
inline constexpr std::uint32_t kCoreKind = 1;
inline constexpr std::uint32_t kDoubleCoreKind = 2;
inline constexpr std::uint32_t kDeltaKind = 3;

// The point that every item word is relative to.
struct Origin {
  NInt x;
  NInt y;
};

// The 24-bit origin field.
constexpr std::uint32_t PackOrigin(Origin origin) {
  return ((static_cast<std::uint32_t>(origin.x) + kOriginBias) & kOriginMask) << 12 |
         ((static_cast<std::uint32_t>(origin.y) + kOriginBias) & kOriginMask);
}
constexpr Origin UnpackOrigin(std::uint32_t word) {
  return {static_cast<NInt>((word >> 12) & kOriginMask) - static_cast<NInt>(kOriginBias),
          static_cast<NInt>(word & kOriginMask) - static_cast<NInt>(kOriginBias)};
}

struct ItemWord {
  std::uint32_t dx;
  std::uint32_t dy;
  std::uint32_t kind;
  std::uint32_t direction;
};

constexpr std::uint32_t PackItemWord(const ItemWord& item) {
  return item.dx << 21 | item.dy << 10 | item.kind << 8 | item.direction;
}

constexpr ItemWord UnpackItemWord(std::uint32_t word) {
  return {word >> 21, (word >> 10) & 0x7FF, (word >> 8) & 3, word & 0xFF};
}

// A direction of 1/256 turn in the stored steps of 1/240 turn, and back.
constexpr std::uint32_t StoredDirection(NInt angle) {
  return (static_cast<std::uint32_t>(angle) * kDirectionCount + 128) >> 8;
}
constexpr NByte AngleOfStoredDirection(std::uint32_t direction) {
  return static_cast<NByte>((direction * 256 + kDirectionCount / 2) / kDirectionCount);
}

// The stored size of a record with these contents; gridSize counts the
// grid's side bytes too.
constexpr std::uint64_t StoredSize(std::uint64_t minutiaCount, bool hasCurvatures, bool hasGs,
                                   std::uint64_t pointCount, std::uint64_t gridSize) {
  return kHeaderSize + minutiaCount * (kMinutiaSize + (hasCurvatures ? 1 : 0)) +
         (hasGs ? minutiaCount : 0) + (pointCount != 0 ? 1 + kPointSize * pointCount : 0) +
         gridSize;
}

}  // namespace nrec::v1

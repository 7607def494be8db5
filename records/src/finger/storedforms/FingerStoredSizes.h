// Sizes and flag bits of the parts of stored finger records, shared by the
// readers, the writers and the maximal-size queries.
#pragma once

#include <cstdint>

#include "NDefs.h"

namespace nrec {

// Version 2: header 22, format byte, the main block's fixed bytes (G, count,
// minutia size, ridge-counts type, ridge-counts length), the three point
// blocks' count and size bytes, and the grid length.
inline constexpr std::uint64_t kV2FixedSize = 37;
// An additional block's G, count and ridge-counts length.
inline constexpr std::uint64_t kV2AdditionalBlockSize = 4;
inline constexpr std::uint64_t kV2CoreSize = 4;
inline constexpr std::uint64_t kV2DeltaSize = 7;
inline constexpr std::uint64_t kV2DoubleCoreSize = 4;
// Version 3: the header, and every block's own header.
inline constexpr std::uint64_t kV3HeaderSize = 32;
inline constexpr std::uint64_t kV3BlockHeaderSize = 12;
inline constexpr std::uint64_t kV3MinutiaSize = 8;
inline constexpr std::uint64_t kV3CoreSize = 8;
inline constexpr std::uint64_t kV3DeltaSize = 8;
inline constexpr std::uint64_t kV3DoubleCoreSize = 4;
// Version 3 point words: bit 15 of a coordinate word, and bit 14 of a
// delta's x word, mark a known direction; unused flags stay clear.
inline constexpr std::uint16_t kV3WordBit15 = 0x8000;
inline constexpr std::uint16_t kV3WordBit14 = 0x4000;

// Bytes of a version 2 minutia: 4 and one for each optional field kept.
std::uint64_t V2MinutiaSize(NInt minutiaFormat);

// Bytes of one minutia's ridge counts: compact (version 2, version 3 finger
// records) or wide (version 3 palm records). neighborCount matters for type
// 132 only.
std::uint64_t RidgeCountsSize(NInt ridgeCountsType, NInt neighborCount, bool wide);

// Version 3 pads every block's ridge counts to whole words.
constexpr std::uint64_t PaddedToWord(std::uint64_t size) { return (size + 3) & ~std::uint64_t{3}; }

}  // namespace nrec

#include "image/QuarterTurn.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "pixels/PackedBits.h"

namespace nraster {
namespace {

// Destination rows written side by side: each source row is then read along
// a stretch of kStripRows pixels instead of one pixel at a time.
constexpr NUInt kStripRows = 32;

// Writes pixels of Size bytes (0: the size given at run time).
template <std::size_t Size>
class WholePixelStrip {
 public:
  explicit WholePixelStrip(std::size_t runtimeSize) : size_(Size != 0 ? Size : runtimeSize) {}
  void Begin(NByte* const* rows, NUInt) { rows_ = rows; }
  void Put(NUInt row, NUInt column, const NByte* sourceRow, NUInt sourceX) {
    std::memcpy(rows_[row] + std::size_t{column} * size_, sourceRow + std::size_t{sourceX} * size_,
                size_);
  }

 private:
  std::size_t size_;
  NByte* const* rows_ = nullptr;
};

// Writes pixels narrower than a byte into rows cleared first, so that the
// bits after the last pixel of a row are 0.
class PackedPixelStrip {
 public:
  PackedPixelStrip(NUInt bits, std::size_t rowBytes) : bits_(bits), rowBytes_(rowBytes) {}
  void Begin(NByte* const* rows, NUInt count) {
    rows_ = rows;
    for (NUInt i = 0; i < count; ++i) std::memset(rows[i], 0, rowBytes_);
  }
  void Put(NUInt row, NUInt column, const NByte* sourceRow, NUInt sourceX) {
    const std::size_t bitOffset = std::size_t{column} * bits_;
    const NUInt value = ReadPackedBits(sourceRow, sourceX, bits_);
    rows_[row][bitOffset / 8] |= static_cast<NByte>(value << (8 - bits_ - bitOffset % 8));
  }

 private:
  NUInt bits_;
  std::size_t rowBytes_;
  NByte* const* rows_ = nullptr;
};

// Destination pixel (column c, row r) comes from source row
// (mirrorHorizontally ? c : source height - 1 - c), column
// (mirrorVertically ? source width - 1 - r : r).
template <typename Strip>
void Turn(const PlaneView& source, const PlaneView& destination, bool mirrorHorizontally,
          bool mirrorVertically, Strip strip) {
  NByte* rows[kStripRows];
  for (NUInt firstRow = 0; firstRow < destination.height; firstRow += kStripRows) {
    const NUInt count = std::min(kStripRows, destination.height - firstRow);
    for (NUInt i = 0; i < count; ++i) {
      rows[i] = destination.pixels + std::size_t{firstRow + i} * destination.stride;
    }
    strip.Begin(rows, count);
    for (NUInt column = 0; column < destination.width; ++column) {
      const NUInt sourceY = mirrorHorizontally ? column : source.height - 1 - column;
      const NByte* sourceRow = source.pixels + std::size_t{sourceY} * source.stride;
      for (NUInt i = 0; i < count; ++i) {
        const NUInt row = firstRow + i;
        strip.Put(i, column, sourceRow, mirrorVertically ? source.width - 1 - row : row);
      }
    }
  }
}

// The eight pixels of a 1-bit row from column first on, the first in the top
// bit; columns before the row's start read as 0. The columns never pass the
// end of the row.
NByte EightBitsFrom(const NByte* row, std::int64_t first) {
  if (first < 0) return static_cast<NByte>(row[0] >> -first);
  const std::size_t byte = static_cast<std::size_t>(first) / 8;
  const NUInt shift = static_cast<NUInt>(first % 8);
  if (shift == 0) return row[byte];
  return static_cast<NByte>((row[byte] << shift) | (row[byte + 1] >> (8 - shift)));
}

// Transposes a matrix of 8 x 8 bits held row by row in the bytes of a word,
// row 0 in the top byte and column 0 in the top bit of each byte.
std::uint64_t TransposeBits(std::uint64_t x) {
  std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
  x ^= t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
  x ^= t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
  return x ^ t ^ (t << 28);
}

// 1-bit pixels, eight destination rows by eight columns at a time: the bits
// of eight source rows are gathered into a word, transposed and stored as
// one byte of each destination row. Bits after a row's last pixel are 0.
void TurnBits(const PlaneView& source, const PlaneView& destination, bool mirrorHorizontally,
              bool mirrorVertically) {
  for (NUInt firstRow = 0; firstRow < destination.height; firstRow += 8) {
    const NUInt rows = std::min(8u, destination.height - firstRow);
    // The source columns of these rows, as one window of eight.
    const std::int64_t firstColumn =
        mirrorVertically ? std::int64_t{source.width} - 8 - firstRow : std::int64_t{firstRow};
    for (NUInt firstDstColumn = 0; firstDstColumn < destination.width; firstDstColumn += 8) {
      std::uint64_t matrix = 0;
      const NUInt columns = std::min(8u, destination.width - firstDstColumn);
      for (NUInt i = 0; i < columns; ++i) {
        const NUInt column = firstDstColumn + i;
        const NUInt sourceY = mirrorHorizontally ? column : source.height - 1 - column;
        const NByte* sourceRow = source.pixels + std::size_t{sourceY} * source.stride;
        matrix |= std::uint64_t{EightBitsFrom(sourceRow, firstColumn)} << (56 - 8 * i);
      }
      matrix = TransposeBits(matrix);
      for (NUInt t = 0; t < rows; ++t) {
        const NUInt j = mirrorVertically ? 7 - t : t;
        destination.pixels[std::size_t{firstRow + t} * destination.stride + firstDstColumn / 8] =
            static_cast<NByte>(matrix >> (56 - 8 * j));
      }
    }
  }
}

}  // namespace

void TurnQuarterClockwise(const PlaneView& source, const PlaneView& destination, NUInt bitsPerPixel,
                          bool mirrorHorizontally, bool mirrorVertically) {
  const auto turn = [&](auto strip) {
    Turn(source, destination, mirrorHorizontally, mirrorVertically, strip);
  };
  const std::size_t size = bitsPerPixel / 8;
  if (bitsPerPixel == 1) return TurnBits(source, destination, mirrorHorizontally, mirrorVertically);
  if (bitsPerPixel < 8) {
    const std::size_t rowBytes = (std::size_t{destination.width} * bitsPerPixel + 7) / 8;
    return turn(PackedPixelStrip(bitsPerPixel, rowBytes));
  }
  switch (size) {
    case 1: return turn(WholePixelStrip<1>(size));
    case 2: return turn(WholePixelStrip<2>(size));
    case 3: return turn(WholePixelStrip<3>(size));
    case 4: return turn(WholePixelStrip<4>(size));
    case 8: return turn(WholePixelStrip<8>(size));
    default: return turn(WholePixelStrip<0>(size));
  }
}

}  // namespace nraster
